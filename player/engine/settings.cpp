// Saving the settings when the window closes: every control read back into the store, in the
// order they have always been written, as one change of the store that ends at the first key
// it cannot write.
#include <string>
#include <vector>

#include "brindle_control.h"
#include "form1.h"
#include "number_text.h"
#include "player.h"
#include "settings_names.h"
#include "window_twips.h"

namespace tessaly {
namespace {

// Any value other than unchecked is stored as "1", so a third state saves as checked.
std::string CheckedText(const shell::CheckBox& box) {
  return box.value() != shell::CheckBox::kUnchecked ? "1" : "0";
}

// Passes the text through the same LenientNumber and ShortestNumberText steps that the loader's
// number rows use on these boxes.
std::string NumberText(const shell::TextBox& box) {
  return ShortestNumberText(LenientNumber(box.text().toStdString()));
}

// The first selected button, scanning from the lowest index; -1 when none is.
int SelectedOption(const shell::ControlArray<shell::OptionButton>& options) {
  for (int i = options.lbound(); i <= options.ubound(); ++i)
    if (options(i).value()) return i;
  return -1;
}

// The location keys are only written in the normal state, never for minimized, maximized or
// full-screen geometry.
bool InNormalState(const QWidget& window) {
  return !(window.windowState() &
           (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

}  // namespace

void Player::SaveSettings() {
  shell::Form1& form = Form1();
  // With "Save on Exit" unchecked, nothing is collected or written, so the store keeps whatever
  // was last saved.
  if (form.Check1->value() == shell::CheckBox::kUnchecked) return;
  std::vector<platform::SettingsEntry> entries;
  // Entries are only collected here; the store sees none of them until the single writeInOrder
  // call at the end.
  const auto add = [&entries](const char* section, std::string key, std::string value) {
    entries.push_back({section, std::move(key), std::move(value)});
  };
  add(kSecondsSection, "Repeat", form.Text10->text().toStdString());
  add(kSecondsSection, "Skip", form.Text11->text().toStdString());
  add(kSecondsSection, "Play", form.Text15->text().toStdString());
  add(kSliderSection, "Volume", std::to_string(form.Slider1->value()));
  add(kSliderSection, "Pitch", std::to_string(form.Slider2->value()));
  add(kSliderSection, "Speed", std::to_string(form.Slider3->value()));
  add(kDirSection, "Startup", form.Text1(4).text().toStdString());
  add(kDirSection, "Mask", form.Text1(5).text().toStdString());
  if (InNormalState(form)) {
    add(kLocationSection, "Top", ShortestSingleText(WindowTwips(form, WindowEdge::kTop)));
    add(kLocationSection, "Left", ShortestSingleText(WindowTwips(form, WindowEdge::kLeft)));
    add(kLocationSection, "Width", ShortestSingleText(WindowTwips(form, WindowEdge::kWidth)));
    add(kLocationSection, "Height", ShortestSingleText(WindowTwips(form, WindowEdge::kHeight)));
  }
  // When no buffer option is selected, the key is left out rather than written as -1.
  if (const int buffer = SelectedOption(form.Option1); buffer >= 0)
    add(kMemorySection, "Buffer", std::to_string(buffer));
  add(kControlSection, "FootPedal", CheckedText(*form.Check2));
  add(kControlSection, "HotKey", CheckedText(*form.Check3));
  add(kControlSection, "HotKeyStart", NumberText(form.Text17(0)));
  add(kControlSection, "HotKeyStop", NumberText(form.Text17(1)));
  add(kControlSection, "Loop", CheckedText(*form.Check4));
  add(kControlSection, "Debug", CheckedText(*form.Check5));
  // One key for each of the six pedal boxes, Pedal0 to Pedal5, matching the six the loader fills.
  for (int i = 0; i < 6; ++i)
    add(kControlSection, "Pedal" + std::to_string(i), NumberText(form.Text18(i)));
  if (const int mode = SelectedOption(form.Option2); mode >= 0)
    add(kControlSection, "MinPlay", std::to_string(mode));
  add(kControlSection, "Silence", std::to_string(form.Slider5->value()));
  add(kControlSection, "IntBuf", NumberText(*form.Text16));
  // The source rate comes from the decoder control, not from a box; the loader gives the stored
  // value back through setPmsrkhz.
  add(kControlSection, "Khz", std::to_string(Brindle1().pmsrkhz()));
  // This runs only after every control has been read, in the order added above.
  services_.settingsStore->writeInOrder(kSettingsApplication, entries);
}

}  // namespace tessaly
