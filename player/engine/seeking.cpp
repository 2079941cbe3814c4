// Moving the read position: rewind and forward by seconds, with acceleration on quick repeated
// clicks, and jumping to the position slider. Every seek leaves playback stopped.
#include <algorithm>

#include "brindle_control.h"
#include "form1.h"
#include "format_time.h"
#include "number_text.h"
#include "player.h"

namespace tessaly {
namespace {

constexpr int16_t kMaxBoost = 10;
constexpr double kShortFileSeconds = 120.0;
constexpr double kLargestOffset = INT32_MAX;

int32_t ToOffset(int64_t offset) {
  return static_cast<int32_t>(std::clamp<int64_t>(offset, INT32_MIN, INT32_MAX));
}

// Quick repeats: the third quick click in a row and every one after raise the multiplier.
void CountQuickClick(int16_t& repeats, int16_t& boost) {
  ++repeats;
  if (repeats > 2) {
    ++boost;
    repeats = 2;
  }
}

}  // namespace

// VOX bytes for `seconds` (already multiplied by the boost) at the current speed. No file holds
// more bytes than an offset can address, so a longer step is as good as that.
int64_t Player::seekStep(int64_t seconds) const {
  const double step = RoundHalfEven(static_cast<double>(gWaveFormat.nAvgBytesPerSec) / 4 *
                                    static_cast<double>(seconds));
  return static_cast<int64_t>(std::clamp(step, -kLargestOffset, kLargestOffset));
}

bool Player::isShortFile() const {
  return gWaveFormat.nAvgBytesPerSec == 0 ||
         static_cast<double>(gDataLength) / gWaveFormat.nAvgBytesPerSec < kShortFileSeconds;
}

void Player::limitBoost(int16_t& boost) const {
  if (boost > kMaxBoost) boost = kMaxBoost;
  if (isShortFile()) boost = 1;
}

void Player::stopIfPlaying() {
  if (gPlaying) Form1().Command4->press();
}

void Player::RewindSeconds(int32_t seconds, int32_t previousClick, int32_t thisClick) {
  stopIfPlaying();
  if (previousClick > 0 && thisClick - previousClick < 2) {
    CountQuickClick(gRewindRepeats, gRewindBoost);
  } else if (previousClick > 0) {
    gRewindRepeats = 0;
    gRewindBoost = 1;
  } else {
    gRewindBoost = 1;
  }
  limitBoost(gRewindBoost);
  int64_t current = Brindle1().zq_FilePosition(0, 1);
  int64_t step = seekStep(int64_t{seconds} * gRewindBoost);
  if (current - step < 0) {
    current = 0;
    step = 0;
    gRewindRepeats = 0;
    gRewindBoost = 1;
  }
  Brindle1().zq_FilePosition(ToOffset(current - step), 0);
  UpdatePositionFromFile();
  media.positionJumped();
}

void Player::ForwardSeconds(int32_t seconds, int32_t previousClick, int32_t thisClick) {
  stopIfPlaying();
  // A click time that wrapped at midnight is smaller than the previous one: a quick click.
  if (thisClick - previousClick < 2) {
    CountQuickClick(gForwardRepeats, gForwardBoost);
  } else {
    gForwardRepeats = 0;
    gForwardBoost = 1;
  }
  limitBoost(gForwardBoost);
  const int32_t remaining = Brindle1().zq_DataRemaining();
  const int64_t current = Brindle1().zq_FilePosition(0, 1);
  int64_t step = seekStep(int64_t{seconds} * gForwardBoost);
  if (Brindle1().zq_DataRemaining() > 0) {
    if (remaining < step) {
      step = remaining;
      gForwardRepeats = 0;
      gForwardBoost = 1;
    }
    Brindle1().zq_FilePosition(ToOffset(current + step), 0);
  }
  UpdatePositionFromFile();
  media.positionJumped();
}

void Player::SeekToSliderPosition() {
  const double percent = Form1().Slider4->value() / 100.0;
  Brindle1().zq_FilePosition(static_cast<int32_t>(RoundHalfEven(percent * (gDataLength / 4.0))), 0);
  UpdatePositionFromFile();
  media.positionJumped();
}

void Player::SeekBy(int64_t pcmBytes) {
  finishDrain();
  stopIfPlaying();
  SeekTo(gPosition + pcmBytes);
}

// As Rewind and Forward do, a move past either end stops at that end.
void Player::SeekTo(int64_t pcmBytes) {
  finishDrain();
  stopIfPlaying();
  const int64_t end = std::max(Brindle1().zq_FileSz(), 0);
  const auto offset = static_cast<int64_t>(RoundHalfEven(static_cast<double>(pcmBytes) / 4));
  Brindle1().zq_FilePosition(ToOffset(std::clamp<int64_t>(offset, 0, end)), 0);
  UpdatePositionFromFile();
  media.positionJumped();
}

int64_t Player::heardPosition() {
  int64_t position = gPosition;
  if (gPlayStarted) {
    const int32_t played = GetPlayedBytes();
    if (played > 0) position += played;
  }
  return position;
}

void Player::RefreshPositionDisplay() {
  if (gSeekDragging) return;
  const int64_t position = heardPosition();
  if (gDataLength > 0) {
    // Bytes played beyond the decoded ones (the pitch offset) can pass the end: hold at 100.
    const double percent = RoundHalfEven(static_cast<double>(position) / gDataLength * 100);
    view_->showPosition(
        static_cast<int>(std::clamp(percent, 0.0, 100.0)),
        FormatTime(gWaveFormat.nAvgBytesPerSec == 0
                       ? 0
                       : static_cast<double>(position) / gWaveFormat.nAvgBytesPerSec));
  } else {
    view_->showNoPosition();
  }
}

}  // namespace tessaly
