/*
 * Maps each wave-output result code to a fixed English sentence, with one case per named constant,
 * including the no-error code. This lets a caller pass any result straight through for display to
 * the user.
 */
#include "mm_result.h"

namespace tessaly::platform {

QString mmResultText(MmResult code) {
  switch (code) {
    case MMSYSERR_NOERROR:
      return QStringLiteral("No error.");
    case MMSYSERR_ERROR:
      return QStringLiteral("An error occurred in the sound system.");
    case MMSYSERR_BADDEVICEID:
      return QStringLiteral("The sound device number is out of range.");
    case MMSYSERR_NOTENABLED:
      return QStringLiteral("The sound driver could not be enabled.");
    case MMSYSERR_ALLOCATED:
      return QStringLiteral("The sound device is in use or could not be opened.");
    case MMSYSERR_INVALHANDLE:
      return QStringLiteral("The sound device handle is not valid, or the device is closed.");
    case MMSYSERR_NODRIVER:
      return QStringLiteral("No sound driver is available.");
    case MMSYSERR_NOMEM:
      return QStringLiteral("There is not enough memory for the sound device.");
    case MMSYSERR_NOTSUPPORTED:
      return QStringLiteral("The sound device does not support this operation.");
    case MMSYSERR_BADERRNUM:
      return QStringLiteral("The sound error number is not known.");
    case MMSYSERR_INVALFLAG:
      return QStringLiteral("A flag passed to the sound device is not valid.");
    case MMSYSERR_INVALPARAM:
      return QStringLiteral("A value passed to the sound device is not valid.");
    case MMSYSERR_HANDLEBUSY:
      return QStringLiteral("The sound device handle is busy in another thread.");
    case WAVERR_BADFORMAT:
      return QStringLiteral("The sound device cannot play this wave format.");
    case WAVERR_STILLPLAYING:
      return QStringLiteral("The sound device still holds buffers that have not been returned.");
    case WAVERR_UNPREPARED:
      return QStringLiteral("The wave buffer has not been prepared.");
    case WAVERR_SYNC:
      return QStringLiteral("The sound device can only be used synchronously.");
    default:
      // Any other code is shown as its unsigned decimal value, so 40 gives "Unknown sound system
      // error 40."
      return QStringLiteral("Unknown sound system error %1.").arg(code);
  }
}

}  // namespace tessaly::platform
