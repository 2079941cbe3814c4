/*
 * Builds a CommandLine in one pass over the arguments. Each argument is added to the joined text;
 * the first one that names an existing non-directory path becomes the file, and every other
 * argument is searched for switches by case-insensitive substring.
 */
#include "command_line.h"

#include <QString>
#include <filesystem>
#include <system_error>

namespace tessaly {
namespace {

bool NamesExistingFile(const std::string& argument) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(argument, error);
  // A status error, such as no such path, counts as no file, and so does a directory; both are
  // then searched for switches.
  return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

bool Holds(const std::string& argument, const char* theSwitch) {
  return QString::fromStdString(argument).contains(QLatin1String(theSwitch), Qt::CaseInsensitive);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (const std::string& argument : arguments) {
    if (!line.text.empty()) line.text += ' ';
    line.text += argument;
    if (NamesExistingFile(argument)) {
      // A second existing file is dropped but still skips the switch search.
      if (line.fileToOpen.empty()) line.fileToOpen = argument;
      continue;
    }
    // Switches only accumulate, and one argument such as "/s/d" sets two of them.
    line.noSplash = line.noSplash || Holds(argument, "/S");
    line.logging = line.logging || Holds(argument, "/D");
    line.multipleCopies = line.multipleCopies || Holds(argument, "/M");
  }
  return line;
}

}  // namespace tessaly
