// Points XDG_CONFIG_HOME at a scratch folder for as long as it lives, so a test reads and
// writes the real settings store without touching the user's own settings.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "temp_folder.h"

namespace tessaly::platform {

// Sets an environment variable, or unsets it for a null value, and puts it back when it ends.
class ScopedEnvironmentVariable {
 public:
  ScopedEnvironmentVariable(std::string name, const char* value) : name_(std::move(name)) {
    if (const char* before = std::getenv(name_.c_str())) previous_ = before;
    set(value);
  }
  ~ScopedEnvironmentVariable() { set(previous_ ? previous_->c_str() : nullptr); }
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

 private:
  void set(const char* value) {
    if (value)
      setenv(name_.c_str(), value, 1);
    else
      unsetenv(name_.c_str());
  }

  std::string name_;
  std::optional<std::string> previous_;
};

class TemporaryConfigHome {
 public:
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  testing_support::TempFolder folder_;
  ScopedEnvironmentVariable variable_{"XDG_CONFIG_HOME", folder_.path().c_str()};
};

}  // namespace tessaly::platform
