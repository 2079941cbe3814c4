#include "seeking.h"

#include <algorithm>

#include "brindle_control.h"
#include "buffer_ring.h"
#include "engine_state.h"
#include "file_opening.h"
#include "form1.h"
#include "format_time.h"
#include "number_text.h"
#include "player_objects.h"

namespace tessaly {
namespace {

constexpr int16_t kMaxBoost = 10;
constexpr double kShortFileSeconds = 120.0;

// VOX bytes for `seconds` at the current speed.
int32_t SeekStep(int32_t seconds) {
  return static_cast<int32_t>(
      RoundHalfEven(static_cast<double>(gWaveFormat.nAvgBytesPerSec) / 4 * seconds));
}

bool IsShortFile() {
  return gWaveFormat.nAvgBytesPerSec == 0 ||
         static_cast<double>(gDataLength) / gWaveFormat.nAvgBytesPerSec < kShortFileSeconds;
}

// Quick repeats: the third quick click in a row and every one after raise the multiplier.
void CountQuickClick(int16_t& repeats, int16_t& boost) {
  ++repeats;
  if (repeats > 2) {
    ++boost;
    repeats = 2;
  }
}

void LimitBoost(int16_t& boost) {
  if (boost > kMaxBoost) boost = kMaxBoost;
  if (IsShortFile()) boost = 1;
}

void StopIfPlaying() {
  if (gPlaying) Form1().Command4->press();
}

}  // namespace

void RewindSeconds(int32_t seconds, int32_t previousClick, int32_t thisClick) {
  StopIfPlaying();
  if (previousClick > 0 && thisClick - previousClick < 2) {
    CountQuickClick(gRewindRepeats, gRewindBoost);
  } else if (previousClick > 0) {
    gRewindRepeats = 0;
    gRewindBoost = 1;
  } else {
    gRewindBoost = 1;
  }
  LimitBoost(gRewindBoost);
  seconds *= gRewindBoost;
  int32_t current = Brindle1().zq_FilePosition(0, 1);
  int32_t step = SeekStep(seconds);
  if (current - step < 0) {
    current = 0;
    step = 0;
    gRewindRepeats = 0;
    gRewindBoost = 1;
  }
  Brindle1().zq_FilePosition(current - step, 0);
  UpdatePositionFromFile();
}

void ForwardSeconds(int32_t seconds, int32_t previousClick, int32_t thisClick) {
  StopIfPlaying();
  // A click time that wrapped at midnight is smaller than the previous one: a quick click.
  if (thisClick - previousClick < 2) {
    CountQuickClick(gForwardRepeats, gForwardBoost);
  } else {
    gForwardRepeats = 0;
    gForwardBoost = 1;
  }
  LimitBoost(gForwardBoost);
  seconds *= gForwardBoost;
  const int32_t remaining = Brindle1().zq_DataRemaining();
  const int32_t current = Brindle1().zq_FilePosition(0, 1);
  int32_t step = SeekStep(seconds);
  if (Brindle1().zq_DataRemaining() > 0) {
    if (remaining < step) {
      step = remaining;
      gForwardRepeats = 0;
      gForwardBoost = 1;
    }
    Brindle1().zq_FilePosition(current + step, 0);
  }
  UpdatePositionFromFile();
}

void SeekToSliderPosition() {
  const double percent = Form1().Slider4->value() / 100.0;
  Brindle1().zq_FilePosition(static_cast<int32_t>(RoundHalfEven(percent * (gDataLength / 4.0))),
                             0);
  UpdatePositionFromFile();
}

void RefreshPositionDisplay() {
  if (gSeekDragging) return;
  shell::Form1& form = Form1();
  int64_t position = gPosition;
  if (gPlayStarted) {
    const int32_t played = GetPlayedBytes();
    if (played > 0) position += played;
  }
  if (gDataLength > 0) {
    // Bytes played beyond the decoded ones (the pitch offset) can pass the end: hold at 100.
    const double percent = RoundHalfEven(static_cast<double>(position) / gDataLength * 100);
    form.Slider4->setValue(static_cast<int>(std::clamp(percent, 0.0, 100.0)));
    form.ProgressBar1->setValue(form.Slider4->value());
    form.Text13->setText(QString::fromStdString(FormatTime(
        gWaveFormat.nAvgBytesPerSec == 0
            ? 0
            : static_cast<double>(position) / gWaveFormat.nAvgBytesPerSec)));
  } else {
    form.Slider4->setMinimum(0);
    form.Slider4->setMaximum(100);
    form.ProgressBar1->setValue(form.ProgressBar1->minimum());
  }
}

}  // namespace tessaly
