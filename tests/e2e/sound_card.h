// The sound card of a test: the file into which SDL's disk driver writes what the player plays.
#pragma once

#include <cstdint>
#include <string>

#include "child_process.h"

namespace e2e {

// Bytes the driver has written so far; 0 before it has made the file.
uintmax_t SoundCardBytes(const std::string& soundCard);

// Whether the sound card stops receiving anything within `limit`: a stopped player closes the
// device, and the disk driver writes nothing more.
bool WaitForSilence(const std::string& soundCard, Milliseconds limit);

}  // namespace e2e
