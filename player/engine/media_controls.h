// The desktop's media controls acting on the player. Play, Pause and Stop press the player's own
// buttons, so every rule of the transport applies; moves go through the player's own seek, and
// times are at the current speed, as the elapsed and length fields show them.
#pragma once

#include <string>

#include "media_player.h"

namespace tessaly {

class Player;

class MediaControls : public platform::MediaPlayer {
 public:
  explicit MediaControls(Player& player) : player_(player) {}

  platform::MediaCommandResult play() override;
  void pause() override;
  platform::MediaCommandResult playPause() override;
  void stop() override;
  void seek(int64_t offsetMicroseconds) override;
  void setPosition(int64_t microseconds) override;
  bool openUri(const QString& uri) override;
  void raise() override;
  void quit() override;

  platform::MediaPlaybackStatus playbackStatus() const override;
  platform::MediaTrack track() const override;
  int64_t positionMicroseconds() const override;

  void setObserver(platform::MediaPlayerObserver* observer) override { observer_ = observer; }

  // What the player tells the controls.
  void playbackChanged();
  void positionJumped();
  void trackOpened(const std::string& path);
  void trackClosed();

 private:
  int64_t microsecondsOf(int64_t pcmBytes) const;
  int64_t pcmBytesOf(int64_t microseconds) const;

  Player& player_;
  platform::MediaPlayerObserver* observer_ = nullptr;
  std::string path_;   // empty: no recording open
  int64_t opens_ = 0;  // the open recording's track number
};

}  // namespace tessaly
