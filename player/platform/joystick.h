// Foot pedals, read the way the player's pedal code reads a joystick: by device id, one button
// word per device, and the result codes of the multimedia joystick calls.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "mm_result.h"

namespace tessaly::platform {

inline constexpr MmResult JOYERR_NOERROR = 0;
inline constexpr MmResult JOYERR_PARMS = 165;
inline constexpr MmResult JOYERR_NOCANDO = 166;
inline constexpr MmResult JOYERR_UNPLUGGED = 167;

// Device ids run from 0 to kJoystickIds - 1.
inline constexpr std::uint32_t kJoystickIds = 16;

// dwFlags of JoyInfoEx: what the caller wants filled in.
inline constexpr std::uint32_t JOY_RETURNX = 0x01;
inline constexpr std::uint32_t JOY_RETURNY = 0x02;
inline constexpr std::uint32_t JOY_RETURNZ = 0x04;
inline constexpr std::uint32_t JOY_RETURNR = 0x08;
inline constexpr std::uint32_t JOY_RETURNU = 0x10;
inline constexpr std::uint32_t JOY_RETURNV = 0x20;
inline constexpr std::uint32_t JOY_RETURNPOV = 0x40;
inline constexpr std::uint32_t JOY_RETURNBUTTONS = 0x80;
inline constexpr std::uint32_t JOY_RETURNALL = 0xFF;
inline constexpr std::uint32_t JOY_RETURNPOVCTS = 0x200;

inline constexpr std::uint32_t JOY_POVCENTERED = 0xFFFF;

inline constexpr std::uint32_t kJoyInfoExSize = 52;

struct JoyInfoEx {
  std::uint32_t dwSize = 0;  // must be kJoyInfoExSize
  std::uint32_t dwFlags = 0;
  std::uint32_t dwXpos = 0;
  std::uint32_t dwYpos = 0;
  std::uint32_t dwZpos = 0;
  std::uint32_t dwRpos = 0;
  std::uint32_t dwUpos = 0;
  std::uint32_t dwVpos = 0;
  std::uint32_t dwButtons = 0;       // bit i set while button i + 1 is down
  std::uint32_t dwButtonNumber = 0;  // how many buttons are down
  std::uint32_t dwPOV = 0;
  std::uint32_t dwReserved1 = 0;
  std::uint32_t dwReserved2 = 0;
};
static_assert(sizeof(JoyInfoEx) == kJoyInfoExSize);

// Pedals are read for their buttons only: they report no axes and no point-of-view hat.
struct JoyCaps {
  std::uint16_t wMid = 0;  // USB vendor id
  std::uint16_t wPid = 0;  // USB product id
  char szPname[32] = {};   // product name, UTF-8, always terminated
  std::uint32_t wXmin = 0;
  std::uint32_t wXmax = 0;
  std::uint32_t wYmin = 0;
  std::uint32_t wYmax = 0;
  std::uint32_t wZmin = 0;
  std::uint32_t wZmax = 0;
  std::uint32_t wNumButtons = 0;
  std::uint32_t wPeriodMin = 0;
  std::uint32_t wPeriodMax = 0;
  std::uint32_t wRmin = 0;
  std::uint32_t wRmax = 0;
  std::uint32_t wUmin = 0;
  std::uint32_t wUmax = 0;
  std::uint32_t wVmin = 0;
  std::uint32_t wVmax = 0;
  std::uint32_t wCaps = 0;
  std::uint32_t wMaxAxes = 0;
  std::uint32_t wNumAxes = 0;
  std::uint32_t wMaxButtons = 0;
  char szRegKey[32] = {};
  char szOEMVxD[260] = {};
};

// A pedal the system lists but does not let this user read.
struct InaccessibleDevice {
  QString name;
  QString path;
};

class Joystick {
 public:
  virtual ~Joystick() = default;

  // Reads device `id` into *info, as info->dwFlags asks. JOYERR_PARMS for an id with no device
  // or a malformed record, JOYERR_UNPLUGGED for a device that has gone, MMSYSERR_NODRIVER when
  // the system has no input devices to offer at all. A failed read leaves *info as it was.
  virtual MmResult getPosEx(std::uint32_t id, JoyInfoEx* info) = 0;
  // Describes device `id` in *caps, whose size the caller gives; results as for getPosEx.
  virtual MmResult getDevCaps(std::uint32_t id, JoyCaps* caps, std::uint32_t size) = 0;
  // Pedals that exist but that this user may not read, for a hint at access rights.
  virtual std::vector<InaccessibleDevice> inaccessibleDevices() = 0;
};

}  // namespace tessaly::platform
