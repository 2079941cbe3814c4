// The player as the desktop's media controls see it: what they may ask of it and what it tells
// them back. The bus side talks only to these two interfaces, so it knows nothing of the engine.
// Everything here runs on the GUI thread.
#pragma once

#include <QString>
#include <cstdint>

namespace tessaly::platform {

enum class MediaPlaybackStatus { kPlaying, kPaused, kStopped };

// A command from the desktop either ran as the same click would, or was refused because in
// pedal mode only the pedal plays.
enum class MediaCommandResult { kDone, kRefusedInPedalMode };

// The open recording; `number` is 0 while none is open and new at every open.
struct MediaTrack {
  int64_t number = 0;
  QString path;
  int64_t lengthMicroseconds = 0;
  bool operator==(const MediaTrack&) const = default;
};

class MediaPlayerObserver {
 public:
  // The playback status or the open track may have changed.
  virtual void playbackChanged() = 0;
  // The position jumped to `positionMicroseconds` (a seek, not the steady advance of playback).
  virtual void seeked(int64_t positionMicroseconds) = 0;

 protected:
  ~MediaPlayerObserver() = default;
};

class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;

  virtual MediaCommandResult play() = 0;
  virtual void pause() = 0;
  virtual MediaCommandResult playPause() = 0;
  virtual void stop() = 0;
  // Relative and absolute moves; positions are times at the current speed.
  virtual void seek(int64_t offsetMicroseconds) = 0;
  virtual void setPosition(int64_t microseconds) = 0;
  // Opens a local file named by a file: URI as the File button would; false for any other URI.
  virtual bool openUri(const QString& uri) = 0;
  virtual void raise() = 0;
  // Closes the window as its close box does, once the current call has returned.
  virtual void quit() = 0;

  virtual MediaPlaybackStatus playbackStatus() const = 0;
  virtual MediaTrack track() const = 0;
  virtual int64_t positionMicroseconds() const = 0;

  // Null: nobody listens.
  virtual void setObserver(MediaPlayerObserver* observer) = 0;
};

}  // namespace tessaly::platform
