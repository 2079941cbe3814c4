// The player's command line: the switches "/S" (no splash window), "/D" (write the log this
// run) and "/M" (let several copies run), found anywhere in an argument without regard to case,
// and the file to open.
#pragma once

#include <string>
#include <vector>

namespace tessaly {

struct CommandLine {
  bool noSplash = false;
  bool logging = false;
  bool multipleCopies = false;
  std::string fileToOpen;  // the first argument that names an existing file; empty for none
  std::string text;        // the arguments as received, joined by blanks
};

// An argument that names an existing file is that file and is never searched for switches:
// a path such as /srv/calls/a.vox holds "/s" and "/c" without meaning them.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace tessaly
