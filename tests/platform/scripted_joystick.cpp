/*
 * Answers the Joystick calls from devices the test scripts. Each call first checks its arguments
 * with the shared request checks. Then state() picks the failure for a missing driver, an empty
 * slot or an unplugged device. Only a present, plugged device gets its position or capabilities
 * filled.
 */
#include "scripted_joystick.h"

namespace tessaly::platform {

ScriptedJoystick::Device& ScriptedJoystick::plug(std::uint32_t id, PedalDescription description) {
  // at() throws for an id outside kJoystickIds, and emplace replaces any device already at that
  // id.
  return devices_.at(id).emplace(Device{std::move(description)});
}

MmResult ScriptedJoystick::state(std::uint32_t id) const {
  if (noDriver_) return MMSYSERR_NODRIVER;
  if (!devices_[id]) return JOYERR_PARMS;
  return devices_[id]->unplugged ? JOYERR_UNPLUGGED : JOYERR_NOERROR;
}

MmResult ScriptedJoystick::getPosEx(std::uint32_t id, JoyInfoEx* info) {
  ++positionReads_;
  if (const MmResult bad = checkPosExRequest(id, info)) return bad;
  if (const MmResult failed = state(id)) return failed;
  fillPosition(info, devices_[id]->buttons);
  return JOYERR_NOERROR;
}

MmResult ScriptedJoystick::getDevCaps(std::uint32_t id, JoyCaps* caps, std::uint32_t size) {
  if (const MmResult bad = checkDevCapsRequest(id, caps, size)) return bad;
  if (const MmResult failed = state(id)) return failed;
  fillCaps(caps, devices_[id]->description);
  return JOYERR_NOERROR;
}

}  // namespace tessaly::platform
