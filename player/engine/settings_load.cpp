// Loading the settings at start: each stored value goes into its control as if the user had
// set it there, in a fixed order; the first value that a control cannot take ends the loading,
// and whatever follows it keeps its designed value.
#include <QDir>
#include <QString>
#include <algorithm>
#include <string>

#include "brindle_control.h"
#include "form1.h"
#include "number_text.h"
#include "player.h"
#include "program_info.h"
#include "settings_names.h"
#include "window_twips.h"

namespace tessaly {
namespace {

constexpr int16_t kMinimumBufferCount = 2;
// A stored count beyond this (or beyond 16 bits, which read as none at all) would leave the
// ring empty or have it take memory without end: the ring is held to it.
constexpr int16_t kMaximumBufferCount = 256;

// Reads one key at a time and applies it to one control. Every apply returns false when the
// value cannot be applied, which ends the loading.
class SettingsReader {
 public:
  explicit SettingsReader(platform::SettingsStore& store) : store_(store) {}

  std::string read(const char* section, const char* key, const std::string& fallback) const {
    return store_.read(kSettingsApplication, section, key, fallback);
  }

  bool text(const char* section, const char* key, const QString& fallback,
            shell::TextBox& box) const {
    box.setText(QString::fromStdString(read(section, key, fallback.toStdString())));
    return true;
  }

  // Written back as the shortest text of the number read.
  bool number(const char* section, const char* key, const std::string& fallback,
              shell::TextBox& box) const {
    const std::string text = ShortestNumberText(LenientNumber(read(section, key, fallback)));
    box.setText(QString::fromStdString(text));
    return true;
  }

  bool slider(const char* section, const char* key, shell::Slider& slider) const {
    const std::optional<int32_t> value =
        RoundToInt32(LenientNumber(read(section, key, std::to_string(slider.value()))));
    return value && Refused([&] { slider.setValue(*value); });
  }

  bool check(const char* key, const char* fallback, shell::CheckBox& box) const {
    const std::optional<int16_t> value =
        RoundToInt16(LenientNumber(read(kControlSection, key, fallback)));
    return value && Refused([&] { box.setValue(*value); });
  }

  bool option(const char* section, const char* key,
              const shell::ControlArray<shell::OptionButton>& options) const {
    const std::optional<int16_t> index = RoundToInt16(LenientNumber(read(section, key, "0")));
    return index && options.exists(*index) && Refused([&] { options(*index).setValue(true); });
  }

  bool location(const char* key, WindowEdge edge, const std::string& fallback,
                QWidget& window) const {
    const std::optional<float> twips = StrictSingle(read(kLocationSection, key, fallback));
    return twips && SetWindowTwips(window, edge, *twips);
  }

 private:
  // A control refuses a value it cannot hold, and is then left as it was.
  template <class Apply>
  static bool Refused(Apply apply) {
    try {
      apply();
      return true;
    } catch (const shell::InvalidPropertyValue&) {
      return false;
    }
  }

  platform::SettingsStore& store_;
};

std::string DesignedPedalNumber(const shell::TextBox& box) {
  return ShortestNumberText(LenientNumber(box.text().toStdString()));
}

}  // namespace

void Player::LoadSettings() {
  gLoadingSettings = kTrue;
  loadSettingsRows();
  runDerivedSettingsSteps();
  gLoadingSettings = kFalse;
}

// The order is the one the settings have always been read in: it decides which values a
// failing one leaves designed.
bool Player::loadSettingsRows() {
  shell::Form1& form = Form1();
  const SettingsReader in(*services_.settingsStore);
  const auto twips = [&form](WindowEdge edge) {
    return ShortestSingleText(WindowTwips(form, edge));
  };
  bool loaded = in.text(kSecondsSection, "Repeat", "2", *form.Text10) &&
                in.text(kSecondsSection, "Skip", "2", *form.Text11) &&
                in.text(kSecondsSection, "Play", "2", *form.Text15) &&
                in.slider(kSliderSection, "Volume", *form.Slider1) &&
                in.slider(kSliderSection, "Pitch", *form.Slider2) &&
                in.slider(kSliderSection, "Speed", *form.Slider3) &&
                in.text(kDirSection, "StartUp", QDir::homePath(), form.Text1(4)) &&
                in.text(kDirSection, "Mask", "*.*", form.Text1(5)) &&
                in.location("Top", WindowEdge::kTop, "0", form) &&
                in.location("Left", WindowEdge::kLeft, "0", form) &&
                in.location("Width", WindowEdge::kWidth, twips(WindowEdge::kWidth), form) &&
                in.location("Height", WindowEdge::kHeight, twips(WindowEdge::kHeight), form) &&
                in.check("FootPedal", "1", *form.Check2) && in.check("HotKey", "0", *form.Check3) &&
                in.check("Loop", "0", *form.Check4) && in.check("Debug", "0", *form.Check5) &&
                in.number(kControlSection, "HotKeyStart", "120", form.Text17(0)) &&
                in.number(kControlSection, "HotKeyStop", "120", form.Text17(1));
  for (int i = 0; loaded && i < 6; ++i) {
    const std::string key = "Pedal" + std::to_string(i);
    shell::TextBox& box = form.Text18(i);
    loaded = in.number(kControlSection, key.c_str(), DesignedPedalNumber(box), box);
  }
  loaded = loaded && in.option(kMemorySection, "Buffer", form.Option1) &&
           in.option(kControlSection, "MinPlay", form.Option2) &&
           in.slider(kControlSection, "Silence", *form.Slider5);
  if (!loaded) return false;

  const std::optional<int16_t> rate =
      RoundToInt16(LenientNumber(in.read(kControlSection, "Khz", "6")));
  if (!rate) return false;
  Brindle1().setPmsrkhz(*rate);
  // The silence band follows the silence slider, and no file's progress is shown yet.
  Brindle1().setMinhigh(static_cast<int16_t>(form.Slider5->value()));
  Brindle1().setMinlow(static_cast<int16_t>(-form.Slider5->value()));
  form.ProgressBar1->setValue(form.ProgressBar1->minimum());

  in.number(kControlSection, "IntBuf", "5", *form.Text16);
  if (LenientNumber(form.Text16->text().toStdString()) < kMinimumBufferCount)
    form.Text16->setText(QString::number(kMinimumBufferCount));
  return true;
}

// What the engine takes from the loaded controls; runs however far the loading got.
void Player::runDerivedSettingsSteps() {
  shell::Form1& form = Form1();
  gPitchOffset = static_cast<int16_t>(4 * form.Slider2->value());
  gBufferCount = static_cast<int16_t>(
      std::clamp(RoundHalfEven(LenientNumber(form.Text16->text().toStdString())),
                 double{kMinimumBufferCount}, double{kMaximumBufferCount}));
  form.Label3->setText(QString("%1  Version %2.%3.%4")
                           .arg(kProgramTitle)
                           .arg(kVersionMajor)
                           .arg(kVersionMinor)
                           .arg(kVersionRevision));
  gHotKeysOn = form.Check3->value() != shell::CheckBox::kUnchecked ? kTrue : kFalse;
  form.Text2(1).setText(QString::number(Brindle1().pmsrkhz()));
  SizeBufferTables(gBufferCount);
  KeepWindowOnScreen(form);
}

}  // namespace tessaly
