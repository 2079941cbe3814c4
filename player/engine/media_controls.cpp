#include "media_controls.h"

#include <QMetaObject>
#include <QUrl>
#include <algorithm>

#include "form1.h"
#include "number_text.h"
#include "player.h"

namespace tessaly {
namespace {

constexpr double kMicrosecondsPerSecond = 1e6;

}  // namespace

int64_t MediaControls::microsecondsOf(int64_t pcmBytes) const {
  const uint32_t perSecond = player_.gWaveFormat.nAvgBytesPerSec;
  if (perSecond == 0) return 0;
  return static_cast<int64_t>(
      RoundHalfEven(static_cast<double>(pcmBytes) * kMicrosecondsPerSecond / perSecond));
}

int64_t MediaControls::pcmBytesOf(int64_t microseconds) const {
  return static_cast<int64_t>(
      RoundHalfEven(static_cast<double>(microseconds) * player_.gWaveFormat.nAvgBytesPerSec /
                    kMicrosecondsPerSecond));
}

platform::MediaCommandResult MediaControls::play() {
  // The pedal mode's reminder box is for a person at the window; a remote control gets the
  // refusal as its answer instead.
  if (player_.pedal.PlayNeedsPedal()) return platform::MediaCommandResult::kRefusedInPedalMode;
  player_.Form1().Command3->press();
  return platform::MediaCommandResult::kDone;
}

void MediaControls::pause() {
  // The player's Stop keeps the position: it is the pause of a media player.
  player_.Form1().Command4->press();
}

platform::MediaCommandResult MediaControls::playPause() {
  if (player_.gPlaying) {
    pause();
    return platform::MediaCommandResult::kDone;
  }
  return play();
}

void MediaControls::stop() {
  player_.Form1().Command4->press();
}

void MediaControls::seek(int64_t offsetMicroseconds) {
  if (path_.empty()) return;
  player_.SeekBy(pcmBytesOf(offsetMicroseconds));
}

void MediaControls::setPosition(int64_t microseconds) {
  if (path_.empty()) return;
  player_.SeekTo(pcmBytesOf(microseconds));
}

bool MediaControls::openUri(const QString& uri) {
  const QUrl url(uri);
  if (!url.isLocalFile()) return false;
  // The open may ask the typist something: the caller has its answer before that.
  QMetaObject::invokeMethod(
      &player_.Form1(),
      [this, path = url.toLocalFile().toStdString()] { player_.OpenPlayerFile(path); },
      Qt::QueuedConnection);
  return true;
}

void MediaControls::raise() {
  player_.comeForward();
}

void MediaControls::quit() {
  shell::Form1& form = player_.Form1();
  QMetaObject::invokeMethod(
      &form, [&form] { form.close(); }, Qt::QueuedConnection);
}

platform::MediaPlaybackStatus MediaControls::playbackStatus() const {
  if (player_.gPlaying) return platform::MediaPlaybackStatus::kPlaying;
  return path_.empty() ? platform::MediaPlaybackStatus::kStopped
                       : platform::MediaPlaybackStatus::kPaused;
}

platform::MediaTrack MediaControls::track() const {
  if (path_.empty()) return {};
  return {.number = opens_,
          .path = QString::fromStdString(path_),
          .lengthMicroseconds = microsecondsOf(player_.gDataLength)};
}

int64_t MediaControls::positionMicroseconds() const {
  if (path_.empty()) return 0;
  // The pitch offset's bytes are played beyond the decoded ones and can pass the end.
  return microsecondsOf(std::clamp<int64_t>(player_.heardPosition(), 0, player_.gDataLength));
}

void MediaControls::playbackChanged() {
  if (observer_ != nullptr) observer_->playbackChanged();
}

void MediaControls::positionJumped() {
  if (observer_ != nullptr) observer_->seeked(positionMicroseconds());
}

void MediaControls::trackOpened(const std::string& path) {
  path_ = path;
  ++opens_;
  playbackChanged();
}

void MediaControls::trackClosed() {
  path_.clear();
  playbackChanged();
}

}  // namespace tessaly
