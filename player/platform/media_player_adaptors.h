// The two interfaces of the desktop's media-player object: the root (identity, raise, quit)
// and the player (transport, seeking, what is playing). Qt D-Bus exports their properties and
// slots and answers property reads; each slot hands on to the player.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

#include "media_player.h"

namespace tessaly::platform {

class MediaPlayerRootAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(bool CanQuit READ canQuit)
  Q_PROPERTY(bool CanRaise READ canRaise)
  Q_PROPERTY(bool HasTrackList READ hasTrackList)
  Q_PROPERTY(QString Identity READ identity)
  Q_PROPERTY(QString DesktopEntry READ desktopEntry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
  Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

 public:
  MediaPlayerRootAdaptor(QObject* object, MediaPlayer& player);

  bool canQuit() const { return true; }
  bool canRaise() const { return true; }
  bool hasTrackList() const { return false; }
  QString identity() const;
  QString desktopEntry() const;
  QStringList supportedUriSchemes() const;
  QStringList supportedMimeTypes() const;

 public slots:
  void Raise();
  void Quit();

 private:
  MediaPlayer& player_;
};

class MediaPlayerPlayerAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
  Q_PROPERTY(QVariantMap Metadata READ metadata)
  Q_PROPERTY(qlonglong Position READ position)
  Q_PROPERTY(double Rate READ rate)
  Q_PROPERTY(double MinimumRate READ rate)
  Q_PROPERTY(double MaximumRate READ rate)
  Q_PROPERTY(double Volume READ volume)
  Q_PROPERTY(bool CanGoNext READ canGoNext)
  Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
  Q_PROPERTY(bool CanPlay READ hasTrack)
  Q_PROPERTY(bool CanPause READ hasTrack)
  Q_PROPERTY(bool CanSeek READ hasTrack)
  Q_PROPERTY(bool CanControl READ hasTrack)

 public:
  // Refusals are answered as errors on `bus`.
  MediaPlayerPlayerAdaptor(QObject* object, MediaPlayer& player, QDBusConnection bus);

  // The object path that names `track` (its number) to the desktop.
  static QDBusObjectPath trackId(const MediaTrack& track);
  static QString playbackStatusName(MediaPlaybackStatus status);

  QString playbackStatus() const;
  QVariantMap metadata() const;
  qlonglong position() const;
  // The speed is a setting of the player's own; the desktop sees normal speed only.
  double rate() const { return 1.0; }
  double volume() const { return 1.0; }
  bool canGoNext() const { return false; }
  bool canGoPrevious() const { return false; }
  bool hasTrack() const;

 public slots:
  void Next() {}
  void Previous() {}
  void Pause();
  void PlayPause(const QDBusMessage& message);
  void Stop();
  void Play(const QDBusMessage& message);
  void Seek(qlonglong Offset);
  void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position);
  void OpenUri(const QString& Uri, const QDBusMessage& message);

 signals:
  void Seeked(qlonglong Position);

 private:
  void answer(MediaCommandResult result, const QDBusMessage& message);

  MediaPlayer& player_;
  QDBusConnection bus_;
};

}  // namespace tessaly::platform
