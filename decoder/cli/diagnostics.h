// How the tool talks about failures: one line on standard error, prefixed with its name.
#pragma once

#include <string>
#include <string_view>

namespace brindle::cli {

// "brindle: MESSAGE" and a line feed.
std::string ErrorLine(std::string_view message);
void PrintError(std::string_view message);

// The system's text for an errno value.
std::string ErrorText(int error);

// The text for a failure to open a voice file: the reader accepts regular files only and says
// EINVAL for anything else that is not a folder.
std::string OpenErrorText(int error);

// Flushes standard output. A reader that went away (EPIPE) ends the run quietly but not
// successfully; any other write failure is reported. Returns the final exit status.
int FinishStandardOutput(int status);

}  // namespace brindle::cli
