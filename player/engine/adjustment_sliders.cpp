// The Player page's adjustment sliders (volume, pitch, speed, silence cut), the position slider
// and the source-rate boxes, and how a change reaches the engine and the decoder control.
#include "brindle_control.h"
#include "form1.h"
#include "format_time.h"
#include "number_text.h"
#include "player.h"
#include "window_messages.h"

namespace tessaly {
namespace {

constexpr int kMinimumRate = 1000;

void SelectAll(shell::TextBox& box) {
  box.setSelStart(0);
  box.setSelLength(static_cast<int>(box.text().size()));
}

}  // namespace

void Player::showSliderValue(const shell::Slider& slider) {
  Form1().Label5->setText(QString::number(slider.value()));
}

// The label beside the four adjustment sliders shows the value while one is held.
void Player::installValueLabel(shell::Slider& slider, void (Player::*change)()) {
  slider.onMouseDown = [this, &slider] {
    showSliderValue(slider);
    Form1().Label5->setVisible(true);
  };
  slider.onScroll = [this, &slider] { showSliderValue(slider); };
  slider.onChange = [this, change] { (this->*change)(); };
  slider.onMouseUp = [this] { Form1().Label5->setVisible(false); };
}

void Player::Slider1_Change() {
  showSliderValue(*Form1().Slider1);
}

void Player::Slider2_Change() {
  gPitchOffset = static_cast<int16_t>(4 * Form1().Slider2->value());
  showSliderValue(*Form1().Slider2);
}

void Player::Slider3_Change() {
  shell::Form1& form = Form1();
  int rate = Brindle1().pmsrkhz() * 1000 + 100 * form.Slider3->value();
  if (rate < kMinimumRate) rate = kMinimumRate;
  gWaveFormat.nSamplesPerSec = static_cast<uint32_t>(rate);
  gWaveFormat.nAvgBytesPerSec = static_cast<uint32_t>(gBytesPerFrame * rate);
  view_->showLength(gWaveFormat.nAvgBytesPerSec > 0
                        ? FormatTime(static_cast<double>(gDataLength) / gWaveFormat.nAvgBytesPerSec)
                        : "00:00:00");
  showSliderValue(*form.Slider3);
}

void Player::Slider5_Change() {
  const auto value = static_cast<int16_t>(Form1().Slider5->value());
  Brindle1().setMinhigh(value);
  Brindle1().setMinlow(static_cast<int16_t>(-value));
  showSliderValue(*Form1().Slider5);
}

// A new speed reaches the device only when it is opened: restart a running play at once.
void Player::Slider3_MouseUp() {
  shell::Form1& form = Form1();
  if (gPlaying) {
    form.Command4->press();
    platform::letPendingMessagesRun();
    form.Command3->press();
  }
  form.Label5->setVisible(false);
}

void Player::Slider4_MouseDown() {
  gSeekDragging = kTrue;
  Form1().Command4->press();
}

void Player::Slider4_MouseUp() {
  SeekToSliderPosition();
  gSeekDragging = kFalse;
}

void Player::Text2_Change(int index) {
  shell::Form1& form = Form1();
  // The property takes 6 or 8; any other number, or one that does not fit, becomes 6.
  const std::optional<int16_t> rate =
      RoundToInt16(LenientNumber(form.Text2(index).text().toStdString()));
  Brindle1().setPmsrkhz(rate.value_or(0));
  const QString shown = QString::number(Brindle1().pmsrkhz());
  form.Text2(0).setText(shown);
  form.Text2(1).setText(shown);
  SelectAll(form.Text2(index));
}

void Player::Text2_GotFocus(int index) {
  SelectAll(Form1().Text2(index));
}

void Player::installSliderHandlers() {
  shell::Form1& form = Form1();
  installValueLabel(*form.Slider1, &Player::Slider1_Change);
  installValueLabel(*form.Slider2, &Player::Slider2_Change);
  installValueLabel(*form.Slider3, &Player::Slider3_Change);
  installValueLabel(*form.Slider5, &Player::Slider5_Change);
  form.Slider3->onMouseUp = [this] { Slider3_MouseUp(); };
  form.Slider4->onMouseDown = [this] { Slider4_MouseDown(); };
  form.Slider4->onMouseUp = [this] { Slider4_MouseUp(); };
  form.Text2.forEach([this](int i, shell::TextBox& box) {
    box.onChange = [this, i] { Text2_Change(i); };
    box.onGotFocus = [this, i] { Text2_GotFocus(i); };
  });
}

}  // namespace tessaly
