/*
 * Holds one process-wide Platform, built from function-local statics. platform() returns it
 * read-only, and only PlatformScope changes it. A scope saves a copy of the whole set, overwrites
 * the fields its replacements fill, and copies the saved set back when it ends. Scopes must
 * therefore end in reverse order of creation.
 */
#include "platform.h"

#include "desktop_key_state.h"
#include "evdev_joystick.h"
#include "ini_settings_store.h"
#include "linux_system_information.h"
#include "qt_file_dialogs.h"
#include "qt_message_boxes.h"
#include "qt_mouse_pointer.h"
#include "qt_web_browser.h"
#include "running_copy_socket.h"
#include "sdl_wave_out.h"
#include "system_clock.h"

namespace tessaly::platform {
namespace {

// Made on first use, so a program that never plays never starts SDL.
Platform& current() {
  // These statics are built on the first call to current(), in this order, and destroyed in
  // reverse order at exit.
  static SdlWaveOut waveOut;
  static QtMessageBoxes messageBoxes;
  static QtFileDialogs fileDialogs;
  static QtMousePointer mousePointer;
  static QtWebBrowser webBrowser;
  static SystemClock clock;
  static EvdevJoystick joystick;
  static IniSettingsStore settingsStore;
  static LinuxSystemInformation systemInformation;
  static LocalSocketRunningCopy runningCopy;
  static DesktopKeyState keyState;
  // services holds pointers to the objects above. Scopes change only these pointers, never the
  // objects themselves.
  static Platform services{
      &waveOut,  &messageBoxes,  &fileDialogs, &mousePointer,      &webBrowser, &clock,
      &joystick, &settingsStore, &runningCopy, &systemInformation, &keyState};
  return services;
}

template <typename T>
void replaceIfGiven(T*& slot, T* replacement) {
  // A null replacement keeps the current service, so a Platform with only clock set swaps the
  // clock alone.
  if (replacement) slot = replacement;
}

}  // namespace

const Platform& platform() {
  return current();
}

// previous_ is copied in the initializer, before any field is overwritten.
PlatformScope::PlatformScope(const Platform& replacements) : previous_(current()) {
  Platform& services = current();
  replaceIfGiven(services.waveOut, replacements.waveOut);
  replaceIfGiven(services.messageBoxes, replacements.messageBoxes);
  replaceIfGiven(services.fileDialogs, replacements.fileDialogs);
  replaceIfGiven(services.mousePointer, replacements.mousePointer);
  replaceIfGiven(services.webBrowser, replacements.webBrowser);
  replaceIfGiven(services.clock, replacements.clock);
  replaceIfGiven(services.joystick, replacements.joystick);
  replaceIfGiven(services.settingsStore, replacements.settingsStore);
  replaceIfGiven(services.runningCopy, replacements.runningCopy);
  replaceIfGiven(services.systemInformation, replacements.systemInformation);
  replaceIfGiven(services.keyState, replacements.keyState);
}

PlatformScope::~PlatformScope() {
  // The whole struct is assigned back, which restores every field, including those this scope left
  // alone.
  current() = previous_;
}

}  // namespace tessaly::platform
