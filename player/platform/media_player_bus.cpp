/*
 * Puts the player on the session bus as a media player. The constructor makes both adaptors on a
 * private QObject, registers that object at the fixed path, and then asks the bus daemon for the
 * service name without waiting. onNameAnswer either withdraws the object and reports why through
 * the callback, or marks the name offered and makes this the player's observer. From then on,
 * playbackChanged compares the player's state with what was last sent and emits PropertiesChanged
 * only for what differs. The destructor unregisters the object and, once the name was granted,
 * detaches the observer and releases the name.
 */
#include "media_player_bus.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include "media_player_adaptors.h"

namespace tessaly::platform {
namespace {

constexpr char kObjectPath[] = "/org/mpris/MediaPlayer2";
constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";
// RequestName: fail rather than wait in the queue for another program's name.
constexpr uint kDoNotQueue = 4;
// RequestName answers 1 when the caller became primary owner. onNameAnswer treats every other
// answer as losing the name.
constexpr uint kPrimaryOwner = 1;

// A call addressed to the bus daemon itself, whose service name and interface are the same string.
QDBusMessage busDaemonCall(const QString& method) {
  const QString daemon = QStringLiteral("org.freedesktop.DBus");
  return QDBusMessage::createMethodCall(daemon, QStringLiteral("/org/freedesktop/DBus"), daemon,
                                        method);
}

}  // namespace

// Both adaptors are children of exported_ and are deleted with it. sentStatus_ and sentTrack_
// start from the player's state so that the first change compares against something real.
MediaPlayerBus::MediaPlayerBus(MediaPlayer& player, QDBusConnection bus,
                               std::function<void(const QString&)> unavailable)
    : player_(player),
      bus_(std::move(bus)),
      unavailable_(std::move(unavailable)),
      playerAdaptor_(new MediaPlayerPlayerAdaptor(&exported_, player, bus_)),
      sentStatus_(player.playbackStatus()),
      sentTrack_(player.track()) {
  new MediaPlayerRootAdaptor(&exported_, player);
  // On either early return, registered_ and offered_ stay false, so the destructor has nothing to
  // undo.
  if (!bus_.isConnected()) {
    unavailable_(QStringLiteral("Media controls are off: no session bus (%1).")
                     .arg(bus_.lastError().message()));
    return;
  }
  if (!bus_.registerObject(QString::fromLatin1(kObjectPath), &exported_,
                           QDBusConnection::ExportAdaptors)) {
    unavailable_(QStringLiteral("Media controls are off: the media player object is taken."));
    return;
  }
  registered_ = true;
  QDBusMessage request = busDaemonCall(QStringLiteral("RequestName"));
  request << QString::fromLatin1(kMediaPlayerService) << kDoNotQueue;
  // The watcher is a child of this, so if the bus object is destroyed before the answer arrives,
  // the watcher goes with it and onNameAnswer never runs.
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(request), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, &MediaPlayerBus::onNameAnswer);
}

MediaPlayerBus::~MediaPlayerBus() {
  if (registered_) bus_.unregisterObject(QString::fromLatin1(kObjectPath));
  // The name goes with our connection anyway; letting it go now hands it over sooner. The
  // answer is of no interest, so nothing waits for it.
  if (offered_) {
    player_.setObserver(nullptr);
    QDBusMessage release = busDaemonCall(QStringLiteral("ReleaseName"));
    release << QString::fromLatin1(kMediaPlayerService);
    bus_.send(release);
  }
}

void MediaPlayerBus::onNameAnswer(QDBusPendingCallWatcher* watcher) {
  // deleteLater, because this runs inside the watcher's own finished signal.
  watcher->deleteLater();
  const QDBusPendingReply<uint> reply = *watcher;
  if (reply.isError()) {
    withdraw(QStringLiteral("Media controls are off: the session bus refused the name %1 (%2).")
                 .arg(QString::fromLatin1(kMediaPlayerService), reply.error().message()));
  } else if (reply.value() != kPrimaryOwner) {
    withdraw(QStringLiteral("Media controls are off: another program has the name %1.")
                 .arg(QString::fromLatin1(kMediaPlayerService)));
  } else {
    offered_ = true;
    // The desktop reads everything afresh once the name appears; from then on it hears of
    // every change.
    sentStatus_ = player_.playbackStatus();
    sentTrack_ = player_.track();
    player_.setObserver(this);
  }
}

void MediaPlayerBus::withdraw(const QString& why) {
  // Without the name, the object is taken off the bus again. registered_ is cleared so the
  // destructor does not unregister it a second time.
  bus_.unregisterObject(QString::fromLatin1(kObjectPath));
  registered_ = false;
  unavailable_(why);
}

void MediaPlayerBus::playbackChanged() {
  const MediaPlaybackStatus status = player_.playbackStatus();
  const MediaTrack track = player_.track();
  QVariantMap changed;
  if (status != sentStatus_)
    changed.insert(QStringLiteral("PlaybackStatus"), playerAdaptor_->playbackStatus());
  if (track != sentTrack_) {
    changed.insert(QStringLiteral("Metadata"), playerAdaptor_->metadata());
    // The four Can* properties all read hasTrack(), so they are resent only when a track appears
    // or disappears. For example, a path going from empty to set sends all four as true.
    if (track.path.isEmpty() != sentTrack_.path.isEmpty()) {
      for (const char* name : {"CanPlay", "CanPause", "CanSeek", "CanControl"})
        changed.insert(QString::fromLatin1(name), playerAdaptor_->hasTrack());
    }
  }
  // The sent values are updated even when nothing is emitted, so the next call compares against
  // the current state.
  sentStatus_ = status;
  sentTrack_ = track;
  if (changed.isEmpty()) return;
  QDBusMessage signal = QDBusMessage::createSignal(
      QString::fromLatin1(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("PropertiesChanged"));
  // PropertiesChanged takes the interface name, the map of changed values, and a list of
  // invalidated names, which is left empty here.
  signal << QString::fromLatin1(kPlayerInterface) << changed << QStringList();
  bus_.send(signal);
}

void MediaPlayerBus::seeked(int64_t positionMicroseconds) {
  // Emitting the adaptor's signal makes Qt D-Bus send Seeked on the player interface at the
  // exported path.
  emit playerAdaptor_->Seeked(positionMicroseconds);
}

}  // namespace tessaly::platform
