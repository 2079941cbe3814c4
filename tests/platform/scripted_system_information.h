// Fixed answers about the system and the start: what the test sets is what the player sees.
#pragma once

#include "system_information.h"

namespace tessaly::platform {

class ScriptedSystemInformation : public SystemInformation {
 public:
  OsVersionData osVersion() const override { return os; }
  std::string programFolder() const override { return folder; }
  std::vector<std::string> commandLineArguments() const override { return arguments; }
  QDateTime localDateTime() const override { return now; }

  OsVersionData os{"Linux", "6.1.0-18-amd64", "#1 SMP PREEMPT_DYNAMIC"};
  std::string folder = "/nonexistent";
  std::vector<std::string> arguments;
  QDateTime now{QDate(2026, 12, 6), QTime(7, 20, 0)};
};

}  // namespace tessaly::platform
