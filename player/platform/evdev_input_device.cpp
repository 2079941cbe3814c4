#include "evdev_input_device.h"

#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <unistd.h>

#include <cerrno>

namespace tessaly::platform {
namespace {

// A device that floods us is read again on the next query rather than holding up the window.
constexpr int kMaxEventsPerRefresh = 4096;

}  // namespace

OpenedInput EvdevInputDevice::open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {nullptr, errno};
  libevdev* device = nullptr;
  const int rc = libevdev_new_from_fd(fd, &device);
  if (rc < 0) {
    ::close(fd);
    return {nullptr, -rc};
  }
  return {std::unique_ptr<InputDevice>(new EvdevInputDevice(fd, LibevdevHandle(device))), 0};
}

EvdevInputDevice::~EvdevInputDevice() {
  device_.reset();
  ::close(fd_);
}

bool EvdevInputDevice::refresh() {
  // When the kernel's queue overflowed, libevdev reports SYN_DROPPED and hands over the
  // difference to the real state in sync mode; reading that out keeps the key state exact.
  unsigned flags = LIBEVDEV_READ_FLAG_NORMAL;
  for (int events = 0; events < kMaxEventsPerRefresh; ++events) {
    input_event event;
    const int rc = libevdev_next_event(device_.get(), flags, &event);
    if (rc == LIBEVDEV_READ_STATUS_SYNC) {
      flags = LIBEVDEV_READ_FLAG_SYNC;
    } else if (rc == -EAGAIN) {
      if (flags == LIBEVDEV_READ_FLAG_NORMAL) return true;
      flags = LIBEVDEV_READ_FLAG_NORMAL;
    } else if (rc != LIBEVDEV_READ_STATUS_SUCCESS) {
      return false;  // ENODEV: unplugged
    }
  }
  return true;
}

}  // namespace tessaly::platform
