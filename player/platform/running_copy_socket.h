// The one running copy per user on a local socket: a later start connects, sends the file it was
// asked to open and waits a few seconds for the answer; the copy that answers keeps running, the
// later one ends. Nobody listening, or nobody answering in time, makes the later start the
// running copy: the socket file a crashed copy left behind is replaced.
#pragma once

#include <memory>
#include <vector>

#include "running_copy.h"

namespace tessaly::platform {

class RunningCopyListener;

class LocalSocketRunningCopy : public RunningCopy {
 public:
  LocalSocketRunningCopy();
  ~LocalSocketRunningCopy() override;

  bool handOverToRunningCopy(const std::string& file) override;
  void onRequest(std::function<void(const std::string& file)> handler) override;

 private:
  void deliver(const std::string& file);

  std::unique_ptr<RunningCopyListener> listener_;
  std::function<void(const std::string& file)> handler_;
  std::vector<std::string> waiting_;  // requests that came before the handler
};

}  // namespace tessaly::platform
