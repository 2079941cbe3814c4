/*
 * Connects the Player page's sliders and source-rate boxes to the engine's globals and the decoder
 * control. InstallSliderHandlers wires them once the form exists. The four adjustment sliders
 * share the value label, which is shown on press, updated on scroll and change, and hidden on
 * release. Each change handler writes a global or a decoder property, then shows the slider's
 * value.
 */
#include "adjustment_sliders.h"

#include "brindle_control.h"
#include "engine_state.h"
#include "form1.h"
#include "format_time.h"
#include "number_text.h"
#include "player_objects.h"
#include "seeking.h"
#include "window_messages.h"

namespace tessaly {
namespace {

// The lowest sample rate the speed slider can give the device.
constexpr int kMinimumRate = 1000;

void ShowValue(const shell::Slider& slider) {
  Form1().Label5->setText(QString::number(slider.value()));
}

// The label beside the four adjustment sliders shows the value while one is held.
void InstallValueLabel(shell::Slider& slider, void (*change)()) {
  slider.onMouseDown = [&slider] {
    ShowValue(slider);
    Form1().Label5->setVisible(true);
  };
  slider.onScroll = [&slider] { ShowValue(slider); };
  slider.onChange = change;
  slider.onMouseUp = [] { Form1().Label5->setVisible(false); };
}

void SelectAll(shell::TextBox& box) {
  box.setSelStart(0);
  box.setSelLength(static_cast<int>(box.text().size()));
}

}  // namespace

void Slider1_Change() { ShowValue(*Form1().Slider1); }

void Slider2_Change() {
  // The offset is four times the slider value: slider 3 gives 12.
  gPitchOffset = static_cast<int16_t>(4 * Form1().Slider2->value());
  ShowValue(*Form1().Slider2);
}

void Slider3_Change() {
  shell::Form1& form = Form1();
  // Source 8 kHz with slider -5 gives 8000 - 500 = 7500 samples a second. At 2 bytes a frame that
  // is 15000 bytes a second, and the length shown is gDataLength / 15000 seconds.
  int rate = Brindle1().pmsrkhz() * 1000 + 100 * form.Slider3->value();
  if (rate < kMinimumRate) rate = kMinimumRate;
  gWaveFormat.nSamplesPerSec = static_cast<uint32_t>(rate);
  gWaveFormat.nAvgBytesPerSec = static_cast<uint32_t>(gBytesPerFrame * rate);
  // Zero bytes a frame shows 00:00:00 instead of dividing by zero.
  if (gWaveFormat.nAvgBytesPerSec > 0) {
    form.Text14->setText(QString::fromStdString(
        FormatTime(static_cast<double>(gDataLength) / gWaveFormat.nAvgBytesPerSec)));
  } else {
    form.Text14->setText("00:00:00");
  }
  ShowValue(*form.Slider3);
}

void Slider5_Change() {
  const auto value = static_cast<int16_t>(Form1().Slider5->value());
  // The silence cut is symmetric: the high threshold is the value and the low one its negative.
  Brindle1().setMinhigh(value);
  Brindle1().setMinlow(static_cast<int16_t>(-value));
  ShowValue(*Form1().Slider5);
}

// A new speed reaches the device only when it is opened: restart a running play at once.
void Slider3_MouseUp() {
  shell::Form1& form = Form1();
  if (gPlaying) {
    form.Command4->press();
    // The messages that stop left waiting run before play starts again.
    platform::letPendingMessagesRun();
    form.Command3->press();
  }
  form.Label5->setVisible(false);
}

void Slider4_MouseDown() {
  gSeekDragging = kTrue;
  Form1().Command4->press();
}

// The drag flag stays set until the seek has been made.
void Slider4_MouseUp() {
  SeekToSliderPosition();
  gSeekDragging = kFalse;
}

void Text2_Change(int index) {
  shell::Form1& form = Form1();
  // The property takes 6 or 8; any other number, or one that does not fit, becomes 6.
  const std::optional<int16_t> rate =
      RoundToInt16(LenientNumber(form.Text2(index).text().toStdString()));
  // Text that does not parse or fit becomes 0. Both boxes then show the value the property kept.
  Brindle1().setPmsrkhz(rate.value_or(0));
  const QString shown = QString::number(Brindle1().pmsrkhz());
  form.Text2(0).setText(shown);
  form.Text2(1).setText(shown);
  SelectAll(form.Text2(index));
}

void Text2_GotFocus(int index) { SelectAll(Form1().Text2(index)); }

void InstallSliderHandlers() {
  shell::Form1& form = Form1();
  InstallValueLabel(*form.Slider1, Slider1_Change);
  InstallValueLabel(*form.Slider2, Slider2_Change);
  InstallValueLabel(*form.Slider3, Slider3_Change);
  InstallValueLabel(*form.Slider5, Slider5_Change);
  form.Slider3->onMouseUp = Slider3_MouseUp;
  form.Slider4->onMouseDown = Slider4_MouseDown;
  form.Slider4->onMouseUp = Slider4_MouseUp;
  form.Text2.forEach([](int i, shell::TextBox& box) {
    box.onChange = [i] { Text2_Change(i); };
    box.onGotFocus = [i] { Text2_GotFocus(i); };
  });
}

}  // namespace tessaly
