// How the running-copy probe prints a request: a path on one line, its line feeds and
// backslashes written as \n and \\.
#pragma once

#include <string>

namespace tessaly::platform {

inline std::string RequestLine(const std::string& file) {
  std::string line = "request: ";
  for (const char c : file) {
    if (c == '\n')
      line += "\\n";
    else if (c == '\\')
      line += "\\\\";
    else
      line += c;
  }
  return line;
}

}  // namespace tessaly::platform
