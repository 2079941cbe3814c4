// Records which handlers ran, in order, so a test can compare the whole sequence.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tessaly::shell::testing {

class EventLog {
 public:
  // A handler that writes `name` into the log.
  std::function<void()> note(std::string name) {
    return [this, name = std::move(name)] { events.push_back(name); };
  }

  std::vector<std::string> take() { return std::exchange(events, {}); }

  std::vector<std::string> events;
};

}  // namespace tessaly::shell::testing
