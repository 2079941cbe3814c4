// The main window's own behaviour: switching pages, the advanced settings panel, the play modes
// that keep the window on top or minimise it while playing, the web link, and the close
// sequence that lets go of every playback resource.
#include "brindle_control.h"
#include "form1.h"
#include "player.h"

namespace tessaly {
namespace {

enum PlayMode { kNormal = 0, kMinOnPlayRestore = 1, kMinOnPlayOnly = 2, kTopMost = 3 };

}  // namespace

bool Player::playModeSelected(int mode) const {
  return Form1().Option2(mode).value();
}

// A window flag change hides a shown window: show it again, in the state it had, and without
// taking the keyboard focus from the program the typist is typing into.
void Player::setTopMost(bool topMost) {
  shell::Form1& form = Form1();
  const bool shown = form.isVisible();
  form.setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
  if (!shown) return;
  const bool withoutActivating = form.testAttribute(Qt::WA_ShowWithoutActivating);
  form.setAttribute(Qt::WA_ShowWithoutActivating, true);
  form.show();
  form.setAttribute(Qt::WA_ShowWithoutActivating, withoutActivating);
}

void Player::TabStrip1_Click(int position) {
  shell::Form1& form = Form1();
  const int n = position - 1;
  if (n == mCurrentFrame || !form.Frame1.exists(n)) return;
  form.Frame2->setVisible(false);
  form.Frame1(n).setVisible(true);
  form.Frame1(mCurrentFrame).setVisible(false);
  form.Frame1(n).raise();
  mCurrentFrame = static_cast<int16_t>(n);
}

void Player::Command10_Click() {
  shell::Form1& form = Form1();
  form.Frame1(3).setVisible(form.Frame1(3).isHidden());
  form.Frame2->setVisible(form.Frame2->isHidden());
}

void Player::Label4_Click() {
  if (!services_.webBrowser->openAddress(Form1().Label4->text())) {
    services_.messageBoxes->show("Cannot launch web browser", "Launch error",
                                 platform::MB_OK | platform::MB_ICONEXCLAMATION);
  }
}

void Player::ApplyPlayMode() {
  shell::Form1& form = Form1();
  if (!playModeSelected(kNormal)) {
    if (!mTopMost) {
      setTopMost(true);
      mTopMost = kTrue;
    }
    if (!playModeSelected(kTopMost)) form.setWindowState(form.windowState() | Qt::WindowMinimized);
  } else if (mTopMost) {
    setTopMost(false);
    mTopMost = kFalse;
  }
}

void Player::RestoreAfterPlay() {
  shell::Form1& form = Form1();
  if (playModeSelected(kMinOnPlayRestore))
    form.setWindowState(form.windowState() & ~Qt::WindowMinimized);
}

void Player::Form1_QueryUnload() {
  // The window closes once, however many things ask it to: the close box, Reset, a signal, the
  // session ending, in any order and any number.
  if (form1Unloaded_) return;
  form1Unloaded_ = true;
  finishDrain();
  shell::Form1& form = Form1();
  form.Timer1.setEnabled(false);
  form.Timer2.setEnabled(false);
  if (gIsWindowsNT) form.Timer3.setEnabled(false);
  SaveSettings();
  if (gWaveOut != 0) unprepareAll();
  form.Command4->press();
  if (gWaveOut != 0) closeDevice();
  // Whatever the close above could not finish, no device may still hold a buffer we free.
  ReleaseWaveDevice();
  if (gWaveOut == 0) {
    for (auto& memory : gBufferMemory) memory.reset();
    for (char*& pointer : gBufferPointers) pointer = nullptr;
  }
  Brindle1().zq_CloseVox();
  if (log.gLogOn) log.Close();
}

void Player::Form1_DragDrop(const QString& file) {
  OpenPlayerFile(file.toStdString());
}

void Player::installMainWindowHandlers() {
  shell::Form1& form = Form1();
  form.TabStrip1->onClick = [this](int position) { TabStrip1_Click(position); };
  form.Command10.forEach([this](int, shell::CommandButton& button) {
    button.onClick = [this] { Command10_Click(); };
  });
  form.Label4->onClick = [this] { Label4_Click(); };
  form.onQueryUnload = [this] { Form1_QueryUnload(); };
  form.onDrop = [this](const QString& file) { Form1_DragDrop(file); };
}

}  // namespace tessaly
