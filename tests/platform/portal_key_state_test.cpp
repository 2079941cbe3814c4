/*
 * Runs PortalKeyState against FakePortal on a private dbus-daemon bus, so the whole exchange
 * travels as real D-Bus messages. The tests inspect the recorded CreateSession and BindShortcuts
 * calls, fire Activated and Deactivated signals, and poll GetAsyncKeyState while runEventsUntil
 * pumps events. They also check the table from virtual key to portal trigger name. Finally, they
 * check that each failure, from a missing bus to a refused request, leaves a readable reason and
 * keys that read as up.
 */
#include "portal_key_state.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <optional>

#include "fake_portal.h"
#include "portal_shortcuts.h"
#include "portal_trigger.h"
#include "private_session_bus.h"
#include "wave_test_support.h"

namespace tessaly::platform {
namespace {

const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");
// What a key reads on the first query after it went down; later queries while it is held give only
// kKeyDownNow.
constexpr int16_t kDownAndPressed = kKeyDownNow | kKeyPressedSinceLastQuery;

TEST(PortalTriggerTest, NamesFunctionKeysLettersAndDigitsOnly) {
  const struct {
    int32_t virtualKey;
    const char* trigger;
  } cases[] = {{0x70, "F1"}, {120, "F9"}, {0x87, "F24"}, {'A', "a"}, {'Z', "z"}, {'0', "0"},
               {'9', "9"},   {13, ""},    {0x6F, ""},    {0x88, ""}, {0, ""},    {-1, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(PortalTriggerForVirtualKey(c.virtualKey), c.trigger) << c.virtualKey;
}

PortalShortcuts ShortcutsOf(const QDBusMessage& bind) {
  // The a(sa{sv}) type must be registered before qdbus_cast can read argument 1 of a BindShortcuts
  // call.
  RegisterPortalShortcutTypes();
  return qdbus_cast<PortalShortcuts>(bind.arguments().value(1));
}

QString SessionOf(const QDBusMessage& bind) {
  // Argument 0 of BindShortcuts is the session object path.
  return qvariant_cast<QDBusObjectPath>(bind.arguments().value(0)).path();
}

class PortalKeyStateTest : public testing::Test {
 protected:
  void SetUp() override {
    // An empty address means PrivateSessionBus could not start its daemon; every later wait would
    // only time out.
    ASSERT_FALSE(bus_.address().isEmpty()) << "dbus-daemon did not start";
    ASSERT_TRUE(portal_.serving());
  }

  // Waits, within bounds, until the portal has seen `count` BindShortcuts calls.
  bool waitForBindCalls(size_t count) {
    // The portal and the client share this thread, so neither makes progress unless runEventsUntil
    // processes events.
    return runEventsUntil(
        [&] { return portal_.callsOf(QStringLiteral("BindShortcuts")).size() >= count; });
  }

  // Waits until `virtualKey` reads with the pressed bit. Signals arrive in the order sent, so
  // every signal sent before the one that pressed it has been handled by then.
  bool pressed(PortalKeyState& keys, int32_t virtualKey) {
    return runEventsUntil(
        [&] { return (keys.GetAsyncKeyState(virtualKey) & kKeyPressedSinceLastQuery) != 0; });
  }

  PrivateSessionBus bus_;
  // Declared after bus_, so the bus exists before the portal and the client connect to its
  // address, and both are destroyed before it.
  FakePortal portal_{bus_.address()};
  BusConnection client_{bus_.address()};
};

TEST_F(PortalKeyStateTest, BindsStartAndStopAndTheirSignalsDriveTheKeyState) {
  PortalKeyState keys(client_.bus());
  // 120 and 121 are watched as start and stop; the bind checks below expect them as F9 and F10.
  keys.watchKeys(120, 121);
  ASSERT_TRUE(waitForBindCalls(1));

  const QDBusMessage create = portal_.callsOf(QStringLiteral("CreateSession")).at(0);
  EXPECT_EQ(create.signature(), QStringLiteral("a{sv}"));
  const QVariantMap createOptions = MapArgument(create, 0);
  EXPECT_FALSE(createOptions.value(QStringLiteral("handle_token")).toString().isEmpty());
  EXPECT_FALSE(createOptions.value(QStringLiteral("session_handle_token")).toString().isEmpty());

  const QDBusMessage bind = portal_.callsOf(QStringLiteral("BindShortcuts")).at(0);
  // The arguments are the session path, the shortcuts array, the parent window string and the
  // options.
  ASSERT_EQ(bind.signature(), QStringLiteral("oa(sa{sv})sa{sv}"));
  const QString session = portal_.session(0);
  EXPECT_EQ(SessionOf(bind), session);
  EXPECT_FALSE(MapArgument(bind, 3).value(QStringLiteral("handle_token")).toString().isEmpty());
  const PortalShortcuts shortcuts = ShortcutsOf(bind);
  ASSERT_EQ(shortcuts.size(), 2);
  EXPECT_EQ(shortcuts[0].id, QStringLiteral("start"));
  EXPECT_EQ(shortcuts[0].options.value(QStringLiteral("description")).toString(),
            QStringLiteral("Start playback"));
  EXPECT_EQ(shortcuts[0].options.value(QStringLiteral("preferred_trigger")).toString(),
            QStringLiteral("F9"));
  EXPECT_EQ(shortcuts[1].id, QStringLiteral("stop"));
  EXPECT_EQ(shortcuts[1].options.value(QStringLiteral("description")).toString(),
            QStringLiteral("Stop playback"));
  EXPECT_EQ(shortcuts[1].options.value(QStringLiteral("preferred_trigger")).toString(),
            QStringLiteral("F10"));

  // Held: down and pressed at the first query, only down after it.
  portal_.activate(session, QStringLiteral("start"));
  int16_t state = 0;
  // Polls until Activated has been handled. The assignment keeps that first reading, because
  // reading the key again clears its pressed bit.
  ASSERT_TRUE(runEventsUntil([&] { return (state = keys.GetAsyncKeyState(120)) != 0; }));
  EXPECT_EQ(state, kDownAndPressed);
  EXPECT_EQ(keys.GetAsyncKeyState(120), kKeyDownNow);
  EXPECT_EQ(keys.GetAsyncKeyState(121), 0);
  EXPECT_EQ(keys.GetAsyncKeyState(65), 0) << "a key that is not watched";

  // A tap of stop between two queries still counts once, then is gone.
  portal_.deactivate(session, QStringLiteral("start"));
  portal_.activate(session, QStringLiteral("stop"));
  portal_.deactivate(session, QStringLiteral("stop"));
  // Pressing start last gives pressed() something to wait for. Once start reads pressed, the stop
  // tap sent before it has been handled too.
  portal_.activate(session, QStringLiteral("start"));
  ASSERT_TRUE(pressed(keys, 120));
  // Stop is already released, so only the pressed-since-last-query bit is set, and this query
  // consumes it.
  EXPECT_EQ(keys.GetAsyncKeyState(121), kKeyPressedSinceLastQuery);
  EXPECT_EQ(keys.GetAsyncKeyState(121), 0);
  EXPECT_EQ(keys.unavailableReason(), "");
}

TEST_F(PortalKeyStateTest, SharedKeyIsOneShortcutAndOtherKeysGetANewSession) {
  PortalKeyState keys(client_.bus());
  // Both keys are 120, so a single shortcut is bound under the start id.
  keys.watchKeys(120, 120);
  ASSERT_TRUE(waitForBindCalls(1));
  const PortalShortcuts shared =
      ShortcutsOf(portal_.callsOf(QStringLiteral("BindShortcuts")).at(0));
  ASSERT_EQ(shared.size(), 1);
  EXPECT_EQ(shared[0].id, QStringLiteral("start"));
  EXPECT_EQ(shared[0].options.value(QStringLiteral("preferred_trigger")).toString(),
            QStringLiteral("F9"));

  // New keys make the client close the old session with a Close call and create a second session
  // before binding again.
  keys.watchKeys('A', '0');
  ASSERT_TRUE(waitForBindCalls(2));
  const std::vector<QDBusMessage> closes = portal_.callsOf(QStringLiteral("Close"));
  ASSERT_EQ(closes.size(), 1u);
  // The Close call goes to the session object itself, not to the portal path.
  EXPECT_EQ(closes[0].path(), portal_.session(0));
  EXPECT_EQ(closes[0].interface(), kSessionInterface);
  const QDBusMessage rebind = portal_.callsOf(QStringLiteral("BindShortcuts")).at(1);
  EXPECT_EQ(SessionOf(rebind), portal_.session(1));
  const PortalShortcuts shortcuts = ShortcutsOf(rebind);
  ASSERT_EQ(shortcuts.size(), 2);
  EXPECT_EQ(shortcuts[0].options.value(QStringLiteral("preferred_trigger")).toString(),
            QStringLiteral("a"));
  EXPECT_EQ(shortcuts[1].options.value(QStringLiteral("preferred_trigger")).toString(),
            QStringLiteral("0"));

  // The old session's shortcuts are gone: their signals drive nothing.
  portal_.activate(portal_.session(0), QStringLiteral("start"));
  // Sent after the stale start signal, so once '0' reads pressed the stale signal has already been
  // handled and has changed nothing.
  portal_.activate(portal_.session(1), QStringLiteral("stop"));
  ASSERT_TRUE(pressed(keys, '0'));
  EXPECT_EQ(keys.GetAsyncKeyState('A'), 0);
  EXPECT_EQ(keys.GetAsyncKeyState(120), 0);
}

TEST_F(PortalKeyStateTest, SessionEndedByTheDesktopMakesTheKeysUnavailable) {
  PortalKeyState keys(client_.bus());
  keys.watchKeys(120, 120);
  ASSERT_TRUE(waitForBindCalls(1));
  portal_.activate(portal_.session(0), QStringLiteral("start"));
  ASSERT_TRUE(pressed(keys, 120));
  // Closed comes from the desktop's side, not from a call the client made.
  portal_.endSession(portal_.session(0));
  ASSERT_TRUE(runEventsUntil([&] { return !keys.unavailableReason().empty(); }));
  EXPECT_EQ(keys.unavailableReason(),
            "This desktop offers no global shortcuts: the desktop ended the shortcut session.");
  EXPECT_EQ(keys.GetAsyncKeyState(120), 0) << "a key held when the session ended";
}

TEST(PortalKeyStateFailureTest, EachRefusalGivesAPlainReasonAndTheKeysReadUp) {
  const struct {
    const char* name;
    bool portalRuns;
    // The scripted Request Response codes: 1 is reported as cancelled and 2 as refused.
    uint createSessionResponse;
    uint bindShortcutsResponse;
    const char* reason;
  } cases[] = {
      {"no portal on the bus", false, 0, 0, "no desktop portal is running."},
      {"session cancelled", true, 1, 0, "the request was cancelled."},
      {"shortcuts cancelled", true, 0, 1, "the request was cancelled."},
      {"shortcuts refused", true, 0, 2, "the desktop refused the request."},
  };
  // Each case gets its own bus and portal, so no session or scripted response carries over from
  // one case to the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    // Left empty when no portal should run, so nothing owns the portal name on that bus.
    std::optional<FakePortal> portal;
    if (c.portalRuns) {
      portal.emplace(bus.address());
      portal->answerCreateSessionWith(c.createSessionResponse);
      portal->answerBindShortcutsWith(c.bindShortcutsResponse);
    }
    BusConnection client(bus.address());
    PortalKeyState keys(client.bus());
    keys.watchKeys(120, 121);
    // The reason is set only after the failed reply or Response has been handled, so events are
    // pumped until it appears.
    ASSERT_TRUE(runEventsUntil([&] { return !keys.unavailableReason().empty(); }));
    EXPECT_EQ(keys.unavailableReason(),
              std::string("This desktop offers no global shortcuts: ") + c.reason);
    EXPECT_EQ(keys.GetAsyncKeyState(120), 0);
  }
}

TEST(PortalKeyStateFailureTest, NoSessionBusIsUnavailableAtOnce) {
  // The address names a socket that does not exist, so this connection cannot reach any bus.
  BusConnection nowhere(QStringLiteral("unix:path=/nonexistent/bus"));
  PortalKeyState keys(nowhere.bus());
  keys.watchKeys(120, 120);
  // Read without pumping events: with no connection, watchKeys sets the reason before it returns.
  EXPECT_EQ(keys.unavailableReason(),
            "This desktop offers no global shortcuts: there is no session bus.");
  EXPECT_EQ(keys.GetAsyncKeyState(120), 0);
}

}  // namespace
}  // namespace tessaly::platform
