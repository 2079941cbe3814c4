// The one place the player finds its operating-system services. The real ones are there
// from the start; a test puts its fakes in for as long as a PlatformScope lives.
#pragma once

#include "clock.h"
#include "file_dialogs.h"
#include "joystick.h"
#include "key_state.h"
#include "message_boxes.h"
#include "mouse_pointer.h"
#include "running_copy.h"
#include "settings_store.h"
#include "system_information.h"
#include "wave_out.h"
#include "web_browser.h"

namespace tessaly::platform {

struct Platform {
  WaveOut* waveOut = nullptr;
  MessageBoxes* messageBoxes = nullptr;
  FileDialogs* fileDialogs = nullptr;
  MousePointer* mousePointer = nullptr;
  WebBrowser* webBrowser = nullptr;
  Clock* clock = nullptr;
  Joystick* joystick = nullptr;
  SettingsStore* settingsStore = nullptr;
  RunningCopy* runningCopy = nullptr;
  SystemInformation* systemInformation = nullptr;
  KeyState* keyState = nullptr;
};

// The services in use. GUI thread only.
const Platform& platform();

// Puts the given services in place of the current ones (fields left null stay as they are)
// and puts the previous ones back when it ends. Scopes nest.
class PlatformScope {
 public:
  explicit PlatformScope(const Platform& replacements);
  ~PlatformScope();
  PlatformScope(const PlatformScope&) = delete;
  PlatformScope& operator=(const PlatformScope&) = delete;

 private:
  Platform previous_;
};

}  // namespace tessaly::platform
