/*
 * Implements the main window's handlers on the Form1() instance: page switching by tab position,
 * toggling the advanced panel, opening the web link, applying play modes on play and undoing them
 * on stop, and the close sequence. That sequence stops the timers, saves settings, unprepares
 * headers, closes the device and drops the buffers. mCurrentFrame and mTopMost are the state these
 * functions share; InstallMainWindowHandlers connects them to the window.
 */
#include "main_window.h"

#include "brindle_control.h"
#include "buffer_ring.h"
#include "engine_state.h"
#include "form1.h"
#include "platform.h"
#include "player_objects.h"
#include "settings.h"
#include "write_log.h"

namespace tessaly {

int16_t mCurrentFrame = 0;
int16_t mTopMost = kFalse;

namespace {

enum PlayMode { kNormal = 0, kMinOnPlayRestore = 1, kMinOnPlayOnly = 2, kTopMost = 3 };

bool PlayModeSelected(int mode) { return Form1().Option2(mode).value(); }

// A window flag change hides a shown window: show it again, in the state it had.
void SetTopMost(bool topMost) {
  shell::Form1& form = Form1();
  const bool shown = form.isVisible();
  form.setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
  if (shown) form.show();
}

}  // namespace

void TabStrip1_Click(int position) {
  shell::Form1& form = Form1();
  // The strip reports 1-based positions and the pages are 0-based, so position 1 shows Frame1(0).
  const int n = position - 1;
  // A click on the page already shown, or on a position with no page, changes nothing.
  if (n == mCurrentFrame || !form.Frame1.exists(n)) return;
  form.Frame2->setVisible(false);
  form.Frame1(n).setVisible(true);
  form.Frame1(mCurrentFrame).setVisible(false);
  form.Frame1(n).raise();
  mCurrentFrame = static_cast<int16_t>(n);
}

void Command10_Click() {
  shell::Form1& form = Form1();
  // Each press flips Frame1(3) and Frame2 from their own flags, so one stays shown and the other
  // hidden as long as they started opposite.
  form.Frame1(3).setVisible(form.Frame1(3).isHidden());
  form.Frame2->setVisible(form.Frame2->isHidden());
}

void Label4_Click() {
  if (!platform::platform().webBrowser->openAddress(Form1().Label4->text())) {
    platform::platform().messageBoxes->show("Cannot launch web browser", "Launch error",
                                            platform::MB_OK | platform::MB_ICONEXCLAMATION);
  }
}

void ApplyPlayMode() {
  shell::Form1& form = Form1();
  // The flag is set only once: mTopMost stops later plays from changing it again, because each
  // change hides and re-shows the window.
  if (!PlayModeSelected(kNormal)) {
    if (!mTopMost) {
      SetTopMost(true);
      mTopMost = kTrue;
    }
    // Only the top-most mode keeps the window up; both MinOnPlay modes minimise it.
    if (!PlayModeSelected(kTopMost)) form.setWindowState(form.windowState() | Qt::WindowMinimized);
  } else if (mTopMost) {
    SetTopMost(false);
    mTopMost = kFalse;
  }
}

void RestoreAfterPlay() {
  shell::Form1& form = Form1();
  if (PlayModeSelected(kMinOnPlayRestore))
    form.setWindowState(form.windowState() & ~Qt::WindowMinimized);
}

void Form1_QueryUnload() {
  shell::Form1& form = Form1();
  form.Timer1.setEnabled(false);
  form.Timer2.setEnabled(false);
  if (gIsWindowsNT) form.Timer3.setEnabled(false);
  SaveSettings();
  auto& device = *platform::platform().waveOut;
  if (gWaveOut != 0) {
    // Headers are indexed from 1 to gBufferCount; element 0 is not unprepared.
    for (int i = 1; i <= gBufferCount; ++i)
      device.unprepareHeader(gWaveOut, &gWaveHeaders[static_cast<size_t>(i)]);
  }
  form.Command4->press();
  if (gWaveOut != 0) {
    device.close(gWaveOut);
    gWaveOut = 0;
  }
  // Whatever the close above could not finish, no device may still hold a buffer we free.
  ReleaseWaveDevice();
  // Buffer memory is dropped only after the device has been closed and released.
  for (auto& memory : gBufferMemory) memory.reset();
  for (char*& pointer : gBufferPointers) pointer = nullptr;
  Brindle1().zq_CloseVox();
  // The pointer is cleared so that a later call skips the close.
  if (gLogOn && gLogFile != nullptr) {
    std::fclose(gLogFile);
    gLogFile = nullptr;
  }
}

void InstallMainWindowHandlers() {
  shell::Form1& form = Form1();
  form.TabStrip1->onClick = TabStrip1_Click;
  // Every element of the array, Advance and Ok, gets the same handler.
  form.Command10.forEach([](int, shell::CommandButton& button) { button.onClick = Command10_Click; });
  form.Label4->onClick = Label4_Click;
  form.onQueryUnload = Form1_QueryUnload;
}

void ResetMainWindowState() {
  mCurrentFrame = 0;
  mTopMost = kFalse;
}

}  // namespace tessaly
