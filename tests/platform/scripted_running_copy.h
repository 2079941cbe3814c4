// The one running copy per user, as the test decides it: whether another copy already runs,
// what this start handed over to it, and requests that later starts send to this one.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "running_copy.h"

namespace tessaly::platform {

class ScriptedRunningCopy : public RunningCopy {
 public:
  bool handOverToRunningCopy(const std::string& file) override {
    if (!failWith.empty()) throw std::runtime_error(failWith);
    handedOver.push_back(file);
    return anotherCopyRuns;
  }
  void onRequest(std::function<void(const std::string& file)> handler) override {
    handler_ = std::move(handler);
  }
  // A later start asks this copy to come forward and open `file`; false when nobody listens.
  bool requestFromLaterStart(const std::string& file) {
    if (!handler_) return false;
    handler_(file);
    return true;
  }

  bool anotherCopyRuns = false;
  std::string failWith;  // not empty: the hand-over fails with this error
  std::vector<std::string> handedOver;

 private:
  std::function<void(const std::string& file)> handler_;
};

}  // namespace tessaly::platform
