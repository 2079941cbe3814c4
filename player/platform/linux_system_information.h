#pragma once

#include "system_information.h"

namespace tessaly::platform {

// uname, /proc/self/exe, the application's argument list and the local clock.
class LinuxSystemInformation : public SystemInformation {
 public:
  OsVersionData osVersion() const override;
  std::string programFolder() const override;
  std::vector<std::string> commandLineArguments() const override;
  QDateTime localDateTime() const override;
};

}  // namespace tessaly::platform
