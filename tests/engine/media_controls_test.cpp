// The desktop's media controls on a private session bus: a client calls the player's object as
// a desktop does, and the real player with its real window answers.
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <functional>
#include <memory>

#include "engine_fixture.h"
#include "media_player_bus.h"
#include "private_session_bus.h"

namespace tessaly {
namespace {

using platform::kMediaPlayerService;

// The object path, player interface and properties interface that MPRIS clients call.
constexpr char kPath[] = "/org/mpris/MediaPlayer2";
constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";
constexpr char kProperties[] = "org.freedesktop.DBus.Properties";
// 6 kHz at normal speed: one second is 3000 VOX bytes.
constexpr size_t kVoxPerSecond = 3000;
// MPRIS positions and lengths are in microseconds, so a second is 1,000,000.
constexpr int64_t kSecond = 1000000;

// Keeps running the event loop in 10 ms slices until `done` holds; gives up after 10 seconds and
// returns false.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 10000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// The signals a desktop would see from the player's object.
class SignalRecorder : public QObject {
  Q_OBJECT

 public:
  // Each matching signal, kept in the order it arrived.
  QList<QDBusMessage> received;

 public slots:
  void record(const QDBusMessage& message) { received.append(message); }
};

// Tests for the desktop media controls. The player's object is offered on the service connection,
// and calls come from a separate client connection on the same private bus, recorded as a desktop
// would see them.
class MediaControlsTest : public EngineTest {
 protected:
  // The signal subscriptions are made before the bus object exists, so PropertiesChanged and
  // Seeked are caught from the very first change.
  void SetUp() override {
    ASSERT_FALSE(daemon.address().isEmpty()) << "no dbus-daemon";
    for (const char* member : {"PropertiesChanged", "Seeked"}) {
      ASSERT_TRUE(client.bus().connect(QString(), kPath, QString(), member, &recorder,
                                       SLOT(record(QDBusMessage))));
    }
    // Any reason the service is unavailable is collected in `unavailable`, and the tests expect it
    // to stay empty for this copy.
    bus = std::make_unique<platform::MediaPlayerBus>(
        player.media, service.bus(), [this](const QString& why) { unavailable << why; });
    ASSERT_TRUE(WaitFor([this] { return bus->offered(); }));
  }

  // The call is made asynchronously and the event loop keeps running while waiting, because the
  // object answering lives in this same thread and would stall on a blocking call.
  QDBusMessage call(const QString& interface, const QString& method,
                    const QVariantList& arguments = {}) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(kMediaPlayerService, kPath, interface, method);
    message.setArguments(arguments);
    QDBusPendingCall pending = client.bus().asyncCall(message);
    EXPECT_TRUE(WaitFor([&] { return pending.isFinished(); })) << method.toStdString();
    return pending.reply();
  }
  QDBusMessage callPlayer(const QString& method, const QVariantList& arguments = {}) {
    return call(kPlayerInterface, method, arguments);
  }
  // Returns an invalid QVariant when the reply is an error, so comparisons against it fail instead
  // of crashing.
  QVariant property(const QString& name) {
    const QDBusMessage reply = call(kProperties, "Get", {kPlayerInterface, name});
    if (reply.type() != QDBusMessage::ReplyMessage) return {};
    return reply.arguments().value(0).value<QDBusVariant>().variant();
  }
  int64_t position() { return property("Position").toLongLong(); }

  // Signals sent before the answer to a call arrive before it.
  void catchUpWithSignals() { property("PlaybackStatus"); }

  // The changed properties of every PropertiesChanged received so far, and forgets them.
  QList<QVariantMap> takeChanges() {
    // Only after this round trip are all earlier signals in `received`.
    catchUpWithSignals();
    QList<QVariantMap> changes;
    for (const QDBusMessage& message : recorder.received) {
      if (message.member() == "PropertiesChanged")
        changes.append(qdbus_cast<QVariantMap>(message.arguments().value(1)));
    }
    recorder.received.clear();
    return changes;
  }

  // The daemon is declared first, so its address exists before the two connections are built from
  // it.
  platform::PrivateSessionBus daemon;
  platform::BusConnection service{daemon.address()};
  platform::BusConnection client{daemon.address()};
  SignalRecorder recorder;
  QStringList unavailable;
  std::unique_ptr<platform::MediaPlayerBus> bus;
};

// Opening sends one PropertiesChanged at once: status Paused, CanPlay true, and Metadata with a
// length of 60 s = 60,000,000 µs.
TEST_F(MediaControlsTest, PlayPauseStartsAndPauseStopsWithTheDesktopTold) {
  EXPECT_EQ(property("PlaybackStatus"), "Stopped");
  EXPECT_EQ(property("CanPlay"), false);
  const std::string path = voxFile(60 * kVoxPerSecond);
  open(path);
  const QList<QVariantMap> opened = takeChanges();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].value("PlaybackStatus"), "Paused");
  EXPECT_EQ(opened[0].value("CanPlay"), true);
  const auto metadata = qdbus_cast<QVariantMap>(opened[0].value("Metadata"));
  EXPECT_EQ(metadata.value("xesam:title"), "message.vox");
  EXPECT_EQ(metadata.value("xesam:url").toString(),
            QUrl::fromLocalFile(QString::fromStdString(path)).toString());
  EXPECT_EQ(metadata.value("mpris:length").toLongLong(), 60 * kSecond);
  EXPECT_EQ(metadata.value("mpris:trackid").userType(), qMetaTypeId<QDBusObjectPath>());

  EXPECT_EQ(callPlayer("PlayPause").type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(player.gPlaying, kTrue);
  EXPECT_FALSE(form.Command3->isEnabled());  // as a click leaves it
  EXPECT_EQ(property("PlaybackStatus"), "Playing");
  // Each change sends a PropertiesChanged with only the status, so there are exactly two here.
  callPlayer("Pause");
  EXPECT_EQ(player.gPlaying, kFalse);
  EXPECT_EQ(property("PlaybackStatus"), "Paused");
  const QList<QVariantMap> played = takeChanges();
  ASSERT_EQ(played.size(), 2);
  EXPECT_EQ(played[0], QVariantMap({{"PlaybackStatus", "Playing"}}));
  EXPECT_EQ(played[1], QVariantMap({{"PlaybackStatus", "Paused"}}));

  // The window's own buttons are seen as well.
  form.Command3->press();
  callPlayer("PlayPause");
  callPlayer("Play");
  form.Command4->press();
  callPlayer("Stop");
  EXPECT_EQ(player.gPlaying, kFalse);
  const QList<QVariantMap> pressed = takeChanges();
  ASSERT_EQ(pressed.size(), 4);
  EXPECT_EQ(pressed[2], QVariantMap({{"PlaybackStatus", "Playing"}}));
  EXPECT_EQ(pressed[3], QVariantMap({{"PlaybackStatus", "Paused"}}));
}

// With a pedal count set, Play and PlayPause are rejected with a named bus error instead of a
// message box, and the player stays stopped.
TEST_F(MediaControlsTest, InPedalModePlayIsRefusedWithAnErrorAndNoBox) {
  open(voxFile(60 * kVoxPerSecond));
  player.gPedalCount = 1;
  for (const char* method : {"Play", "PlayPause"}) {
    const QDBusMessage reply = callPlayer(method);
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << method;
    EXPECT_EQ(reply.errorName(), "org.mpris.MediaPlayer2.tessaly.Error.PedalMode") << method;
    EXPECT_FALSE(reply.errorMessage().isEmpty());
  }
  EXPECT_EQ(player.gPlaying, kFalse);
  EXPECT_TRUE(fakes.messageBoxes.shown().empty());
  // What the pedal started, the desktop may still pause.
  form.Command3->press();
  EXPECT_EQ(callPlayer("PlayPause").type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(player.gPlaying, kFalse);
}

// Each move stops playback, keeps the position between 0 and the 60 s length, and emits Seeked
// with the result.
TEST_F(MediaControlsTest, SeekAndSetPositionStopPlaybackAndStayWithinTheFile) {
  form.Text15->setText("0");  // no step back on each play: the moves alone count
  open(voxFile(60 * kVoxPerSecond));
  const QDBusObjectPath track =
      qdbus_cast<QVariantMap>(property("Metadata")).value("mpris:trackid").value<QDBusObjectPath>();
  struct Case {
    const char* method;
    int64_t argument;
    int64_t expected;
  };
  // Seek is relative and SetPosition is absolute: from 10 s, Seek +2 s gives 12 s, −20 s clamps to
  // 0, and +100 s clamps to 60 s.
  const Case cases[] = {
      {"SetPosition", 10 * kSecond, 10 * kSecond},
      {"Seek", 2 * kSecond, 12 * kSecond},
      {"Seek", -20 * kSecond, 0},
      {"Seek", 100 * kSecond, 60 * kSecond},
      {"SetPosition", 30 * kSecond, 30 * kSecond},
      {"SetPosition", -kSecond, 0},
      {"SetPosition", 61 * kSecond, 60 * kSecond},
      // Offsets no recording reaches go to either end.
      {"Seek", INT64_MIN, 0},
      {"Seek", INT64_MAX, 60 * kSecond},
      {"SetPosition", 0, 0},
      {"SetPosition", INT64_MAX, 60 * kSecond},
  };
  for (const Case& c : cases) {
    // Pressing Play first lets each case check that the move stops playback.
    form.Command3->press();
    recorder.received.clear();
    // Seek takes only the offset, while SetPosition also needs the current track id.
    const QVariantList arguments =
        c.method == std::string("Seek")
            ? QVariantList{qlonglong{c.argument}}
            : QVariantList{QVariant::fromValue(track), qlonglong{c.argument}};
    callPlayer(c.method, arguments);
    EXPECT_EQ(player.gPlaying, kFalse) << c.method << " " << c.argument;
    EXPECT_EQ(position(), c.expected) << c.method << " " << c.argument;
    ASSERT_FALSE(recorder.received.isEmpty());
    const QDBusMessage seeked = recorder.received.last();
    EXPECT_EQ(seeked.member(), "Seeked");
    EXPECT_EQ(seeked.arguments().value(0).toLongLong(), c.expected);
  }
  // A position meant for a recording that is no longer the open one changes nothing.
  callPlayer("SetPosition", {QVariant::fromValue(QDBusObjectPath("/org/tessaly/Track/99")),
                             qlonglong{5 * kSecond}});
  // A track id that is not the open recording's is ignored, so the position stays at the 60 s left
  // by the last case.
  EXPECT_EQ(position(), 60 * kSecond);
}

TEST_F(MediaControlsTest, OpenUriOpensALocalFileAsTheFileButtonDoes) {
  // The root interface declares only file URIs and the VOX MIME type.
  const QDBusMessage root = call(kProperties, "GetAll", {"org.mpris.MediaPlayer2"});
  const auto identity = qdbus_cast<QVariantMap>(root.arguments().value(0));
  EXPECT_EQ(identity.value("Identity"), "Tessaly");
  EXPECT_EQ(identity.value("DesktopEntry"), "tessaly");
  EXPECT_EQ(identity.value("SupportedUriSchemes"), QStringList{"file"});
  EXPECT_EQ(identity.value("SupportedMimeTypes"), QStringList{"audio/x-vox"});

  const std::string path = voxFile(10 * kVoxPerSecond, "other message.vox");
  // A non-file scheme is rejected with InvalidArgs.
  const QDBusMessage web = callPlayer("OpenUri", {"https://example.org/message.vox"});
  EXPECT_EQ(web.errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
  EXPECT_EQ(
      callPlayer("OpenUri", {QUrl::fromLocalFile(QString::fromStdString(path)).toString()}).type(),
      QDBusMessage::ReplyMessage);
  // The reply comes before the file is open, so the test waits for Timer1, which only a successful
  // open starts.
  ASSERT_TRUE(WaitFor([this] { return form.Timer1.enabled(); }));
  EXPECT_EQ(form.Text1(3).text().toStdString(), path);
  const auto metadata = qdbus_cast<QVariantMap>(property("Metadata"));
  EXPECT_EQ(metadata.value("xesam:title"), "other message.vox");
  EXPECT_EQ(metadata.value("mpris:length").toLongLong(), 10 * kSecond);
}

// A second bus object that cannot get the name, or has no bus at all, reports one reason and is
// not offered; the buttons keep working all the same.
TEST_F(MediaControlsTest, WithoutTheNameOrABusThePlayerWorksAsBefore) {
  open(voxFile(60 * kVoxPerSecond));
  takeChanges();
  // A second copy finds the name taken; a start without a session bus has none at all.
  platform::BusConnection other{daemon.address()};
  platform::BusConnection none{"unix:path=/nonexistent/bus"};
  for (const QDBusConnection& connection : {other.bus(), none.bus()}) {
    QStringList reasons;
    // Const and scoped to the loop, so each second object is destroyed before the next is built.
    const platform::MediaPlayerBus second(player.media, connection,
                                          [&](const QString& why) { reasons << why; });
    ASSERT_TRUE(WaitFor([&] { return !reasons.isEmpty(); }));
    EXPECT_FALSE(second.offered());
    EXPECT_EQ(reasons.size(), 1);
    form.Command3->press();
    EXPECT_EQ(player.gPlaying, kTrue);
    form.Command4->press();
    EXPECT_EQ(player.gPlaying, kFalse);
  }
  // The copy that has the name goes on telling the desktop.
  EXPECT_EQ(takeChanges().size(), 4);
  EXPECT_TRUE(unavailable.isEmpty());
}

}  // namespace
}  // namespace tessaly

#include "media_controls_test.moc"
