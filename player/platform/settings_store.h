// The per-user settings store: values are texts addressed by application, section and key, and
// names are matched without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace tessaly::platform {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The stored text, or `fallback` when the key, its section or the application is not there,
  // or the store cannot be read.
  virtual std::string read(std::string_view application, std::string_view section,
                           std::string_view key, std::string_view fallback) = 0;
  // Creates the application and section as needed. False, with the store as it was, when the
  // value could not be written.
  virtual bool write(std::string_view application, std::string_view section, std::string_view key,
                     std::string_view value) = 0;
  // Removes every section and key of the application. False when they could not be removed.
  virtual bool deleteApplication(std::string_view application) = 0;
};

}  // namespace tessaly::platform
