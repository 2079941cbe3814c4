// Points XDG_CONFIG_HOME at a scratch folder for as long as it lives, so a test reads and
// writes the real settings store without touching the user's own settings.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "temp_folder.h"

namespace tessaly::platform {

class TemporaryConfigHome {
 public:
  TemporaryConfigHome() {
    if (const char* before = std::getenv("XDG_CONFIG_HOME")) previous_ = before;
    setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
  }
  ~TemporaryConfigHome() {
    if (previous_)
      setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }
  TemporaryConfigHome(const TemporaryConfigHome&) = delete;
  TemporaryConfigHome& operator=(const TemporaryConfigHome&) = delete;

  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  testing_support::TempFolder folder_;
  std::optional<std::string> previous_;
};

}  // namespace tessaly::platform
