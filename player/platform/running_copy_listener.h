// The running copy's end of the socket. Each connection gets a time limit and a size limit, so a
// process that connects and sends junk, too much or nothing never holds the player up, and only
// processes of this user are heard. Requests come out on the GUI thread, from its event loop.
#pragma once

#include <sys/types.h>

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "running_copy_place.h"

class QSocketNotifier;

namespace tessaly::platform {

class RunningCopyListener {
 public:
  using RequestHandler = std::function<void(const std::string& file)>;

  // Listens at the place's socket path, where nothing may be yet. Nothing when that fails.
  static std::unique_ptr<RunningCopyListener> listen(const RunningCopyPlace& place,
                                                     RequestHandler onRequest);
  ~RunningCopyListener();
  RunningCopyListener(const RunningCopyListener&) = delete;
  RunningCopyListener& operator=(const RunningCopyListener&) = delete;

  // Stops listening and removes the socket, unless a later start has taken its path over. Runs
  // by itself when the application leaves its event loop.
  void stop();

 private:
  RunningCopyListener(RunningCopyPlace place, int fd, RequestHandler onRequest);
  void acceptWaiting();
  void serve(int connection);
  bool pathIsStillOurs() const;

  RunningCopyPlace place_;
  int fd_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  RequestHandler onRequest_;
  QObject connections_;  // the parent of every open connection
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tessaly::platform
