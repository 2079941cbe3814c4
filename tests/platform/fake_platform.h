// Every platform service as a fake, installed for as long as this object lives. The settings
// store is the real one, on a configuration folder of its own that goes with this object.
#pragma once

#include "platform.h"
#include "scripted_joystick.h"
#include "scripted_key_state.h"
#include "scripted_services.h"
#include "scripted_wave_out.h"
#include "temporary_config_home.h"

namespace tessaly::platform {

struct FakePlatform {
  TemporaryConfigHome configHome;
  ScriptedWaveOut waveOut;
  ScriptedMessageBoxes messageBoxes;
  ScriptedFileDialogs fileDialogs;
  ScriptedMousePointer mousePointer;
  ScriptedWebBrowser webBrowser;
  ScriptedClock clock;
  ScriptedJoystick joystick;
  ScriptedKeyState keyState;
  // Last, so the fakes exist before it installs them and outlive it.
  PlatformScope scope{{.waveOut = &waveOut,
                       .messageBoxes = &messageBoxes,
                       .fileDialogs = &fileDialogs,
                       .mousePointer = &mousePointer,
                       .webBrowser = &webBrowser,
                       .clock = &clock,
                       .joystick = &joystick,
                       .keyState = &keyState}};
};

}  // namespace tessaly::platform
