// The Player page's transport buttons, the File buttons and the display timer. Each button's
// click handler is the one entry point of its command: the pedal, the hot keys, the sliders and
// the engine itself press the buttons in code.
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <exception>

#include "form1.h"
#include "number_text.h"
#include "player.h"

namespace tessaly {
namespace {

// Voice files are found whatever the case of their extension: recordings copied from other
// systems often come as .VOX.
constexpr const char* kVoxPattern = "*.[vV][oO][xX]";

// The dialog opens where the typist is working: beside the open file, else in the default
// folder (a name of one character or less is no folder), else at home.
QString OpenDialogFolder(const QString& openFile, const QString& defaultFolder) {
  if (!openFile.isEmpty()) {
    const QFileInfo file(openFile);
    if (file.absoluteDir().exists()) return file.absolutePath();
  }
  if (defaultFolder.size() > 1 && QFileInfo(defaultFolder).isDir()) return defaultFolder;
  return QDir::homePath();
}

// Seconds beyond what 32 bits hold go as far as those that fit: past either end of any file.
int32_t SecondsIn(const shell::TextBox& box) {
  const double seconds = RoundHalfEven(LenientNumber(box.text().toStdString()));
  return static_cast<int32_t>(std::clamp<double>(seconds, INT32_MIN, INT32_MAX));
}

// The converter's output name: the input's name up to its first "." with "wav" after it, or
// ".wav" added when the name has no ".".
QString WavNameFor(const QString& input) {
  const qsizetype dot = input.indexOf('.');
  return dot < 0 ? input + ".wav" : input.left(dot + 1) + "wav";
}

}  // namespace

int32_t Player::nowInWholeSeconds() const {
  return static_cast<int32_t>(RoundHalfEven(services_.clock->secondsSinceMidnight()));
}

void Player::Command3_Click() {
  finishDrain();
  shell::Form1& form = Form1();
  auto& pointer = *services_.mousePointer;
  pointer.setShape(platform::PointerShape::kBusy);
  form.Command3->setEnabled(false);
  shell::runHandler(form.Slider3->onChange);
  gPlayPressed = kTrue;
  gPlayStarted = kTrue;
  StartPlayback();
  ApplyPlayMode();
  pointer.setShape(platform::PointerShape::kNormal);
}

void Player::Command4_Click() {
  StopPlayback();
}

void Player::Command5_Click(int index) {
  finishDrain();
  shell::Form1& form = Form1();
  if (index != gLastTransportIndex) gLastTransportTime = -1;
  const int32_t now = nowInWholeSeconds();
  if (index == 0) RewindSeconds(SecondsIn(*form.Text10), gLastTransportTime, now);
  if (index == 1) ForwardSeconds(SecondsIn(*form.Text11), gLastTransportTime, now);
  gLastTransportIndex = static_cast<int16_t>(index);
  gLastTransportTime = nowInWholeSeconds();
}

void Player::Command6_Click(int index) {
  // Cancel, or any failure on the way, ends the handler quietly with the rest undone.
  try {
    shell::Form1& form = Form1();
    platform::OpenFileRequest request;
    request.initialFolder = OpenDialogFolder(form.Text1(3).text(), form.Text1(4).text());
    const QString mask = form.Text1(5).text();
    request.filter = "Voice Files (*.vox)|" + QString(kVoxPattern) + "|Tessaly Files(" + mask +
                     ")|" + mask + "|All Files (*.*)|*.*";
    request.filterIndex = 1;
    const std::optional<QString> chosen = services_.fileDialogs->chooseFileToOpen(request);
    if (!chosen) return;
    if (index == 0) OpenPlayerFile(chosen->toStdString());
    if (index == 1) {
      form.Text1(0).setText(*chosen);
      form.Text1(1).setText(WavNameFor(*chosen));
    }
    if (index == 2) form.Text1(2).setText(*chosen);
  } catch (const std::exception&) {
  }
}

void Player::Timer1_Timer() {
  RefreshPositionDisplay();
}

void Player::installTransportHandlers() {
  shell::Form1& form = Form1();
  form.Command3->onClick = [this] { Command3_Click(); };
  form.Command4->onClick = [this] { Command4_Click(); };
  form.Command5.forEach(
      [this](int i, shell::CommandButton& b) { b.onClick = [this, i] { Command5_Click(i); }; });
  form.Command6.forEach(
      [this](int i, shell::CommandButton& b) { b.onClick = [this, i] { Command6_Click(i); }; });
  form.Timer1.onTimer = [this] { Timer1_Timer(); };
}

}  // namespace tessaly
