/*
 * Answers the system-information queries from uname, the running executable's link, Qt's argument
 * list and the local clock.
 */
#include "linux_system_information.h"

#include <sys/utsname.h>

#include <QCoreApplication>
#include <QStringList>
#include <filesystem>
#include <system_error>

namespace tessaly::platform {

OsVersionData LinuxSystemInformation::osVersion() const {
  utsname names{};
  // A failed uname gives an empty, default record.
  if (::uname(&names) != 0) return {};
  return {names.sysname, names.release, names.version};
}

std::string LinuxSystemInformation::programFolder() const {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // The folder is the parent of the resolved executable path.
  if (!error) return program.parent_path().string();
  // Without /proc (a restricted container) Qt still knows where it was started from.
  return QCoreApplication::applicationDirPath().toStdString();
}

std::vector<std::string> LinuxSystemInformation::commandLineArguments() const {
  std::vector<std::string> arguments;
  const QStringList all = QCoreApplication::arguments();
  // Starts at 1 to leave out argument 0, the program's own name.
  for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(all.at(i).toStdString());
  return arguments;
}

QDateTime LinuxSystemInformation::localDateTime() const {
  return QDateTime::currentDateTime();
}

}  // namespace tessaly::platform
