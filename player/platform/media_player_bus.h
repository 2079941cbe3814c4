// The player on the session bus as a media player, so that media keys, the desktop's media
// controls and headset buttons reach it on any desktop. Nothing here waits on the bus: the name
// is asked for asynchronously, and a bus that is missing or gives the name to another program
// only leaves the player without these controls.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

#include "media_player.h"

class QDBusPendingCallWatcher;

namespace tessaly::platform {

class MediaPlayerPlayerAdaptor;

inline constexpr char kMediaPlayerService[] = "org.mpris.MediaPlayer2.tessaly";

class MediaPlayerBus : public QObject, public MediaPlayerObserver {
  Q_OBJECT

 public:
  // `unavailable` is told once, in a sentence, why the controls are not offered. GUI thread;
  // `player` must outlive this.
  MediaPlayerBus(MediaPlayer& player, QDBusConnection bus,
                 std::function<void(const QString&)> unavailable);
  ~MediaPlayerBus() override;

  // The name is ours and the object is on the bus.
  bool offered() const { return offered_; }

  void playbackChanged() override;
  void seeked(int64_t positionMicroseconds) override;

 private:
  void onNameAnswer(QDBusPendingCallWatcher* watcher);
  void withdraw(const QString& why);

  MediaPlayer& player_;
  QDBusConnection bus_;
  std::function<void(const QString&)> unavailable_;
  QObject exported_;  // the object the adaptors belong to
  MediaPlayerPlayerAdaptor* playerAdaptor_;
  bool registered_ = false;  // the object is on the bus, whether or not the name is ours
  bool offered_ = false;
  // What the desktop was last told.
  MediaPlaybackStatus sentStatus_;
  MediaTrack sentTrack_;
};

}  // namespace tessaly::platform
