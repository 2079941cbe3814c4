/*
 * The deleter behind LibevdevHandle, handing each description to libevdev_free.
 */
#include "libevdev_handle.h"

#include <libevdev/libevdev.h>

namespace tessaly::platform {

void LibevdevFree::operator()(libevdev* device) const {
  libevdev_free(device);
}

}  // namespace tessaly::platform
