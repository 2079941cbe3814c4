// The per-user settings store: values are texts addressed by application, section and key, and
// names are matched without regard to case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaly::platform {

struct SettingsEntry {
  std::string section;
  std::string key;
  std::string value;
};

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
  // Writes the entries in their order and stops at the first one that cannot be written: the
  // entries before it hold their new values, it and the ones after it keep their stored values.
  // Returns how many were written. A store may do it in one change; this one writes key by key.
  virtual size_t writeInOrder(std::string_view application,
                              const std::vector<SettingsEntry>& entries) {
    size_t written = 0;
    while (written < entries.size()) {
      const SettingsEntry& entry = entries[written];
      if (!write(application, entry.section, entry.key, entry.value)) break;
      ++written;
    }
    return written;
  }
  // Removes every section and key of the application. False when they could not be removed.
  virtual bool deleteApplication(std::string_view application) = 0;
};

}  // namespace tessaly::platform
