// Where the running copy of the player listens for later starts of the same user, and the lock
// file beside it that makes "is a copy running? if not, listen" one step.
#pragma once

#include <optional>
#include <string>

namespace tessaly::platform {

struct RunningCopyPlace {
  std::string socketPath;
  std::string lockPath;
};

// In $XDG_RUNTIME_DIR, which only this user can enter; where that is unset (or too long a path
// for a socket), in a folder of this user's own under the temporary folder. Nothing when no
// such folder can be had safely: the player then runs without looking for another copy.
std::optional<RunningCopyPlace> RunningCopyPlaceForThisUser();

}  // namespace tessaly::platform
