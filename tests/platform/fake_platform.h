// Every platform service as a fake, installed for as long as this object lives.
#pragma once

#include "platform.h"
#include "scripted_joystick.h"
#include "scripted_services.h"
#include "scripted_wave_out.h"

namespace tessaly::platform {

struct FakePlatform {
  ScriptedWaveOut waveOut;
  ScriptedMessageBoxes messageBoxes;
  ScriptedFileDialogs fileDialogs;
  ScriptedMousePointer mousePointer;
  ScriptedWebBrowser webBrowser;
  ScriptedClock clock;
  ScriptedJoystick joystick;
  // Last, so the fakes exist before it installs them and outlive it.
  PlatformScope scope{
      {&waveOut, &messageBoxes, &fileDialogs, &mousePointer, &webBrowser, &clock, &joystick}};
};

}  // namespace tessaly::platform
