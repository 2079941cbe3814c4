// Handler slots of the window's controls: empty until the player's code fills them in.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace tessaly::shell {

// Runs a handler slot if one is set. The slot is copied first, so a handler may replace itself
// (or its control's other handlers) while it runs.
template <class Result, class... Args, class... Given>
void runHandler(const std::function<Result(Args...)>& slot, Given&&... args) {
  if (auto handler = slot) handler(std::forward<Given>(args)...);
}

// Raised by a control whose property is given a value it cannot hold (a check box value other
// than 0, 1 or 2, a slider value outside its range, a control array index with no element).
// The control is left unchanged.
class InvalidPropertyValue : public std::out_of_range {
 public:
  explicit InvalidPropertyValue(const std::string& what) : std::out_of_range(what) {}
};

}  // namespace tessaly::shell
