/*
 * Exposes the player on the session bus through two Qt D-Bus adaptors, one for the root
 * media-player interface and one for the player interface. Both hold a reference to the same
 * MediaPlayer. The root adaptor reports fixed names and forwards Raise and Quit. The player
 * adaptor reads the player's state on each property read, builds the metadata map from the current
 * track, and forwards transport slots. Slots that take a QDBusMessage can refuse a call: they mark
 * the reply as delayed and send an error on the adaptor's own bus connection in its place.
 */
#include "media_player_adaptors.h"

#include <QDBusError>
#include <QFileInfo>
#include <QUrl>

namespace tessaly::platform {
namespace {

// Error name sent back when Play or PlayPause is refused because the player is in pedal mode.
constexpr char kPedalModeError[] = "org.mpris.MediaPlayer2.tessaly.Error.PedalMode";
constexpr char kPedalModeText[] =
    "Tessaly plays with the foot pedal only; turn off the foot pedal in its settings tab.";

}  // namespace

MediaPlayerRootAdaptor::MediaPlayerRootAdaptor(QObject* object, MediaPlayer& player)
    : QDBusAbstractAdaptor(object), player_(player) {}

QString MediaPlayerRootAdaptor::identity() const {
  return QStringLiteral("Tessaly");
}

QString MediaPlayerRootAdaptor::desktopEntry() const {
  return QStringLiteral("tessaly");
}

QStringList MediaPlayerRootAdaptor::supportedUriSchemes() const {
  return {QStringLiteral("file")};
}

QStringList MediaPlayerRootAdaptor::supportedMimeTypes() const {
  return {QStringLiteral("audio/x-vox")};
}

void MediaPlayerRootAdaptor::Raise() {
  player_.raise();
}

void MediaPlayerRootAdaptor::Quit() {
  player_.quit();
}

MediaPlayerPlayerAdaptor::MediaPlayerPlayerAdaptor(QObject* object, MediaPlayer& player,
                                                   QDBusConnection bus)
    : QDBusAbstractAdaptor(object), player_(player), bus_(std::move(bus)) {}

QDBusObjectPath MediaPlayerPlayerAdaptor::trackId(const MediaTrack& track) {
  // The path is built from the track number alone, so track 7 gives "/org/tessaly/Track/7".
  // SetPosition compares against this same value, so both must keep using this function.
  return QDBusObjectPath(QStringLiteral("/org/tessaly/Track/%1").arg(track.number));
}

QString MediaPlayerPlayerAdaptor::playbackStatusName(MediaPlaybackStatus status) {
  switch (status) {
    case MediaPlaybackStatus::kPlaying:
      return QStringLiteral("Playing");
    case MediaPlaybackStatus::kPaused:
      return QStringLiteral("Paused");
    case MediaPlaybackStatus::kStopped:
      // kStopped breaks out instead of returning, so the final return also covers any value
      // outside the three listed ones.
      break;
  }
  return QStringLiteral("Stopped");
}

QString MediaPlayerPlayerAdaptor::playbackStatus() const {
  return playbackStatusName(player_.playbackStatus());
}

QVariantMap MediaPlayerPlayerAdaptor::metadata() const {
  const MediaTrack track = player_.track();
  // With no recording open the map is empty, which matches hasTrack() reporting false.
  if (track.path.isEmpty()) return {};
  // The length is wrapped as qlonglong so it is marshalled as a 64-bit integer. The title is the
  // bare file name, and the url is a file: URL of the absolute path.
  return {
      {QStringLiteral("mpris:trackid"), QVariant::fromValue(trackId(track))},
      {QStringLiteral("mpris:length"), QVariant::fromValue(qlonglong{track.lengthMicroseconds})},
      {QStringLiteral("xesam:title"), QFileInfo(track.path).fileName()},
      {QStringLiteral("xesam:url"),
       QUrl::fromLocalFile(QFileInfo(track.path).absoluteFilePath()).toString()}};
}

qlonglong MediaPlayerPlayerAdaptor::position() const {
  return player_.positionMicroseconds();
}

bool MediaPlayerPlayerAdaptor::hasTrack() const {
  return !player_.track().path.isEmpty();
}

void MediaPlayerPlayerAdaptor::answer(MediaCommandResult result, const QDBusMessage& message) {
  // Only the pedal-mode refusal becomes an error. Any other result returns here, and Qt sends the
  // ordinary empty reply.
  if (result != MediaCommandResult::kRefusedInPedalMode) return;
  // A delayed reply stops Qt from sending its own reply, so the caller gets exactly one answer:
  // the error below.
  message.setDelayedReply(true);
  bus_.send(message.createErrorReply(QString::fromLatin1(kPedalModeError),
                                     QString::fromLatin1(kPedalModeText)));
}

void MediaPlayerPlayerAdaptor::Pause() {
  player_.pause();
}

void MediaPlayerPlayerAdaptor::PlayPause(const QDBusMessage& message) {
  answer(player_.playPause(), message);
}

void MediaPlayerPlayerAdaptor::Stop() {
  player_.stop();
}

void MediaPlayerPlayerAdaptor::Play(const QDBusMessage& message) {
  answer(player_.play(), message);
}

void MediaPlayerPlayerAdaptor::Seek(qlonglong Offset) {
  player_.seek(Offset);
}

void MediaPlayerPlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
  // A position meant for a recording that is no longer open is dropped.
  const MediaTrack track = player_.track();
  // An empty path drops every request. Otherwise the id must equal the path trackId() builds from
  // the open track's number.
  if (track.path.isEmpty() || TrackId != trackId(track)) return;
  player_.setPosition(Position);
}

void MediaPlayerPlayerAdaptor::OpenUri(const QString& Uri, const QDBusMessage& message) {
  if (player_.openUri(Uri)) return;
  // A false result from openUri is answered as InvalidArgs, using the same delayed-reply step as
  // answer().
  message.setDelayedReply(true);
  bus_.send(message.createErrorReply(QDBusError::InvalidArgs,
                                     QStringLiteral("Only file: addresses can be opened.")));
}

}  // namespace tessaly::platform
