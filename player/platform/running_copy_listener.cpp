#include "running_copy_listener.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "running_copy_lock.h"
#include "running_copy_wire.h"

namespace tessaly::platform {
namespace {

// A later start sends its request as soon as it is connected: one that has not within this time
// never will.
constexpr std::chrono::milliseconds kRequestLimit{3000};
constexpr int kMostConnections = 16;
constexpr int kBacklog = 16;
// Only long enough for a start that holds the lock to find the socket closed and go on.
constexpr std::chrono::milliseconds kStopLockLimit{1000};

int BoundSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);  // the place checked its length
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, kBacklog) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool IsOurUser(int connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         peer.uid == ::getuid();
}

struct Connection {
  RequestDecoder decoder;
  bool answered = false;
};

}  // namespace

std::unique_ptr<RunningCopyListener> RunningCopyListener::listen(const RunningCopyPlace& place,
                                                                 RequestHandler onRequest) {
  const int fd = BoundSocket(place.socketPath);
  if (fd < 0) return nullptr;
  return std::unique_ptr<RunningCopyListener>(
      new RunningCopyListener(place, fd, std::move(onRequest)));
}

RunningCopyListener::RunningCopyListener(RunningCopyPlace place, int fd, RequestHandler onRequest)
    : place_(std::move(place)), fd_(fd), onRequest_(std::move(onRequest)) {
  struct stat info {};
  if (::stat(place_.socketPath.c_str(), &info) == 0) {
    device_ = info.st_dev;
    inode_ = info.st_ino;
  }
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, &connections_,
                   [this] { acceptWaiting(); });
  // Static services outlive the application object; the socket must not.
  if (QCoreApplication* application = QCoreApplication::instance())
    QObject::connect(application, &QCoreApplication::aboutToQuit, &connections_,
                     [this] { stop(); });
}

RunningCopyListener::~RunningCopyListener() {
  stop();
}

void RunningCopyListener::stop() {
  if (fd_ < 0) return;
  // Closed first: a start that is asking right now then finds nobody at once instead of
  // waiting for an answer, and lets the lock go.
  notifier_.reset();
  ::close(fd_);
  fd_ = -1;
  for (QObject* connection : connections_.children()) delete connection;
  const RunningCopyLock lock(place_.lockPath, kStopLockLimit);
  if (pathIsStillOurs()) ::unlink(place_.socketPath.c_str());
}

// A copy that did not answer in time counts as gone, and a later start listens at the same
// path: when this copy ends after all, it must not remove the socket of that one.
bool RunningCopyListener::pathIsStillOurs() const {
  struct stat info {};
  return ::stat(place_.socketPath.c_str(), &info) == 0 && info.st_dev == device_ &&
         info.st_ino == inode_;
}

void RunningCopyListener::acceptWaiting() {
  for (;;) {
    const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (connection < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // nothing more waiting
    }
    if (!IsOurUser(connection) || connections_.children().size() >= kMostConnections) {
      ::close(connection);
      continue;
    }
    serve(connection);
  }
}

void RunningCopyListener::serve(int connection) {
  auto* socket = new QLocalSocket(&connections_);
  if (!socket->setSocketDescriptor(connection)) {
    ::close(connection);
    delete socket;
    return;
  }
  // Qt would otherwise read whatever the other end sends into memory without a limit.
  socket->setReadBufferSize(static_cast<qint64>(kRequestHeaderSize + kLongestRequestedPath));
  const auto drop = [socket] {
    socket->abort();
    socket->deleteLater();
  };
  QTimer::singleShot(kRequestLimit, socket, drop);
  QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  auto state = std::make_shared<Connection>();
  QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, state, drop] {
    if (state->answered) return;
    while (state->decoder.wanted() > 0 && socket->bytesAvailable() > 0) {
      const QByteArray got = socket->read(static_cast<qint64>(state->decoder.wanted()));
      const std::string_view bytes(got.constData(), static_cast<size_t>(got.size()));
      if (state->decoder.add(bytes) == RequestDecoder::State::kInvalid) return drop();
    }
    if (state->decoder.state() != RequestDecoder::State::kComplete) return;
    state->answered = true;
    socket->write(kTakenAnswer.data(), static_cast<qint64>(kTakenAnswer.size()));
    socket->disconnectFromServer();
    // The handler may open dialogs and run events: not from inside this socket's signal.
    QMetaObject::invokeMethod(
        &connections_,
        [this, file = state->decoder.file()] {
          if (fd_ >= 0) onRequest_(file);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace tessaly::platform
