// One running copy of the player per user. A later start hands its request (come to the front,
// open this file) to the copy already running and ends; a copy that crashed leaves nothing that
// blocks the next start.
#pragma once

#include <functional>
#include <string>

namespace tessaly::platform {

class RunningCopy {
 public:
  virtual ~RunningCopy() = default;
  // When another copy runs for this user, asks it to come to the front and open `file` (empty:
  // no file) and returns true: this copy should end. Otherwise makes this copy the one that
  // later starts find, and returns false. Two starts at the same moment end with one running.
  virtual bool handOverToRunningCopy(const std::string& file) = 0;
  // Where the requests of later starts go, in the running copy, on the GUI thread.
  virtual void onRequest(std::function<void(const std::string& file)> handler) = 0;
};

}  // namespace tessaly::platform
