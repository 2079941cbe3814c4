#include "hot_keys.h"

#include "form1.h"
#include "number_text.h"
#include "player.h"
#include "program_info.h"

namespace tessaly {
namespace {

constexpr int32_t kFirstCode = 1;
constexpr int32_t kLastCode = 256;

}  // namespace

platform::KeyState* HotKeys::keys() const {
  return player_.services().keyState;
}

std::optional<int32_t> HotKeys::codeIn(const shell::TextBox& box) const {
  return RoundToInt32(LenientNumber(box.text().toStdString()));
}

// Any state at all counts: down now, or pressed since the last look.
bool HotKeys::pressed(std::optional<int32_t> code) {
  return code && keys() && keys()->GetAsyncKeyState(*code) != 0;
}

void HotKeys::Step() {
  shell::Form1& form = player_.Form1();
  watchCodes();
  const double start = LenientNumber(form.Text17(0).text().toStdString());
  const double stop = LenientNumber(form.Text17(1).text().toStdString());
  // No edge detection: a key held acts again at every tick.
  if (start == stop) {
    if (!pressed(codeIn(form.Text17(0)))) return;
    if (form.Command3->isEnabled())
      form.Command3->press();
    else
      form.Command4->press();
    return;
  }
  if (pressed(codeIn(form.Text17(0)))) form.Command3->press();
  if (pressed(codeIn(form.Text17(1)))) form.Command4->press();
}

void HotKeys::FlushKeyStates() {
  for (int32_t code = kFirstCode; code <= kLastCode; ++code) pressed(code);
}

void HotKeys::PrepareForPolling() {
  watchCodes();
  FlushKeyStates();
  explainIfUnavailable();
}

void HotKeys::Check3_Click() {
  shell::Form1& form = player_.Form1();
  if (form.Check3->value() != shell::CheckBox::kUnchecked)
    form.Check2->setValue(shell::CheckBox::kUnchecked);
  player_.gHotKeysOn = form.Check3->value() != shell::CheckBox::kUnchecked ? kTrue : kFalse;
  if (!player_.gHotKeysOn) return;
  watchCodes();
  // The stored settings switch them on before the window is shown; the first open says it then.
  if (!player_.gLoadingSettings) explainIfUnavailable();
}

bool HotKeys::ask(const char* title, const char* firstLine) {
  const int answer =
      player_.services().messageBoxes->show(QString(firstLine) + "\r\nThen click ok", title,
                                            platform::MB_OKCANCEL | platform::MB_ICONQUESTION);
  return answer != platform::IDCANCEL;
}

// The highest code that reads pressed is the one taken: the Enter that confirms the box has a
// lower code than the keys a typist would choose.
void HotKeys::capture(shell::TextBox& box) {
  std::optional<int32_t> taken;
  for (int32_t code = kFirstCode; code <= kLastCode; ++code)
    if (pressed(code)) taken = code;
  if (taken) box.setText(QString::number(*taken));
}

void HotKeys::Command11_Click() {
  shell::Form1& form = player_.Form1();
  player_.pedal.SetPolling(false);
  if (form.Command4->isEnabled()) form.Command4->press();
  FlushKeyStates();
  if (!ask("Set Play Key", "Press the key for Start Play")) {
    player_.pedal.SetPolling(true);
    return;
  }
  capture(form.Text17(0));
  // The capture's reading has already taken the earlier presses away.
  if (ask("Set Stop Key", "Press the key for Stop Play")) capture(form.Text17(1));
  if (player_.gHotKeysOn) watchCodes();
  player_.pedal.SetPolling(true);
}

bool HotKeys::ActsOn(int32_t virtualKey) const {
  shell::Form1& form = player_.Form1();
  if (!player_.gHotKeysOn || !form.Timer2.enabled()) return false;
  return codeIn(form.Text17(0)) == virtualKey || codeIn(form.Text17(1)) == virtualKey;
}

void HotKeys::watchCodes() {
  if (!keys()) return;
  shell::Form1& form = player_.Form1();
  const std::pair<int32_t, int32_t> codes{codeIn(form.Text17(0)).value_or(0),
                                          codeIn(form.Text17(1)).value_or(0)};
  if (watched_ == codes) return;
  watched_ = codes;
  keys()->watchKeys(codes.first, codes.second);
}

void HotKeys::explainIfUnavailable() {
  if (explained_) return;
  const std::string reason =
      keys() ? keys()->unavailableReason() : "This system offers no way to read the keyboard.";
  if (reason.empty()) return;
  explained_ = true;
  player_.services().messageBoxes->show(QString::fromStdString(reason), kProgramTitle,
                                        platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

void HotKeys::InstallHotKeyHandlers() {
  shell::Form1& form = player_.Form1();
  form.Check3->onClick = [this] { Check3_Click(); };
  form.Command11->onClick = [this] { Command11_Click(); };
}

}  // namespace tessaly
