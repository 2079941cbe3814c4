#include "running_copy_socket.h"

#include <unistd.h>

#include <QFile>
#include <QLocalSocket>
#include <chrono>
#include <filesystem>

#include "running_copy_listener.h"
#include "running_copy_lock.h"
#include "running_copy_place.h"
#include "running_copy_wire.h"

namespace tessaly::platform {
namespace {

using Clock = std::chrono::steady_clock;

// A running copy that has not answered by then is taken for gone, so a start never waits longer.
constexpr std::chrono::milliseconds kAnswerLimit{5000};
// Whoever holds the lock is asking with the limit above; twice that and it hangs itself.
constexpr std::chrono::milliseconds kLockLimit = 2 * kAnswerLimit;

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// True when a running copy has taken the request.
bool AskRunningCopy(const std::string& socketPath, const std::string& request) {
  const auto deadline = Clock::now() + kAnswerLimit;
  QLocalSocket socket;
  socket.connectToServer(QFile::decodeName(socketPath.c_str()));
  if (!socket.waitForConnected(MillisecondsLeft(deadline))) return false;
  socket.write(request.data(), static_cast<qint64>(request.size()));
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(MillisecondsLeft(deadline))) return false;
  QByteArray answer;
  while (answer.size() < static_cast<qsizetype>(kTakenAnswer.size())) {
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(MillisecondsLeft(deadline)))
      return false;
    answer += socket.read(static_cast<qint64>(kTakenAnswer.size()) - answer.size());
  }
  return answer.toStdString() == kTakenAnswer;
}

// The running copy works in a folder of its own: a relative path would name another file there.
std::string AbsolutePath(const std::string& file) {
  if (file.empty()) return file;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(file, error);
  return error ? file : absolute.string();
}

}  // namespace

LocalSocketRunningCopy::LocalSocketRunningCopy() = default;
LocalSocketRunningCopy::~LocalSocketRunningCopy() = default;

bool LocalSocketRunningCopy::handOverToRunningCopy(const std::string& file) {
  if (listener_) return false;  // this is the running copy already
  const std::optional<RunningCopyPlace> place = RunningCopyPlaceForThisUser();
  if (!place) return false;
  // Asking and starting to listen are one step, so two starts at the same moment cannot both
  // find nobody and both listen.
  const RunningCopyLock lock(place->lockPath, kLockLimit);
  if (AskRunningCopy(place->socketPath, EncodeRequest(AbsolutePath(file)))) return true;
  // Whatever is at the path now belongs to no copy that answers.
  ::unlink(place->socketPath.c_str());
  listener_ = RunningCopyListener::listen(*place, [this](const std::string& f) { deliver(f); });
  return false;
}

void LocalSocketRunningCopy::onRequest(std::function<void(const std::string& file)> handler) {
  handler_ = std::move(handler);
  if (!handler_) return;
  const std::vector<std::string> waiting = std::move(waiting_);
  waiting_.clear();
  for (const std::string& file : waiting) handler_(file);
}

void LocalSocketRunningCopy::deliver(const std::string& file) {
  if (handler_)
    handler_(file);
  else
    waiting_.push_back(file);
}

}  // namespace tessaly::platform
