// What the player learns about the system it runs on and how it was started: the system's own
// version data, the folder the program lives in, the arguments it was given and the local time.
#pragma once

#include <QDateTime>
#include <string>
#include <vector>

namespace tessaly::platform {

// The system's version data as the kernel reports it.
struct OsVersionData {
  std::string name;     // "Linux"
  std::string release;  // "6.1.0-18-amd64"
  std::string version;  // "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)"
};

class SystemInformation {
 public:
  virtual ~SystemInformation() = default;
  virtual OsVersionData osVersion() const = 0;
  // The absolute folder of the running program, without a trailing slash.
  virtual std::string programFolder() const = 0;
  // The arguments after the program's own path, exactly as received.
  virtual std::vector<std::string> commandLineArguments() const = 0;
  virtual QDateTime localDateTime() const = 0;
};

}  // namespace tessaly::platform
