// The settings store on one INI file per application, in the user's configuration folder:
// ${XDG_CONFIG_HOME:-$HOME/.config}/<application>/settings.ini. The folder is looked up at every
// call, so the file follows the environment the program runs in.
#pragma once

#include <string>

#include "settings_store.h"

namespace tessaly::platform {

class IniSettingsStore : public SettingsStore {
 public:
  std::string read(std::string_view application, std::string_view section, std::string_view key,
                   std::string_view fallback) override;
  bool write(std::string_view application, std::string_view section, std::string_view key,
             std::string_view value) override;
  // All the entries in one atomic replacement of the file.
  size_t writeInOrder(std::string_view application,
                      const std::vector<SettingsEntry>& entries) override;
  bool deleteApplication(std::string_view application) override;

  // Where the application's settings are kept; empty for a name that cannot be a folder.
  static std::string filePath(std::string_view application);
};

}  // namespace tessaly::platform
