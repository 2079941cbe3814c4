// What the player checks on a file before the decoder control is asked to open it: that it can
// be read as a recording at all. The control itself opens and decodes any bytes.
#pragma once

#include <optional>
#include <string>

namespace tessaly {

// Why `path` cannot be played, in words for the user that name the file; nothing when it can be
// tried.
std::optional<std::string> RecordingRefusal(const std::string& path);

}  // namespace tessaly
