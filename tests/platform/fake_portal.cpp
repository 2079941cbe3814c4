/*
 * Serves the GlobalShortcuts portal as one virtual object on a private bus connection.
 * handleMessage records every incoming call. It answers CreateSession and BindShortcuts with a
 * reply holding a request object path, then sends that request's Response signal with the code the
 * test scripted. Any other call gets an empty reply. Session handles are built from the caller's
 * unique name and the token it sent, and are kept in order so a test can name them. The
 * test-driven methods send Activated, Deactivated and Session Closed signals on the same
 * connection.
 */
#include "fake_portal.h"

#include <QDBusArgument>
#include <QDBusObjectPath>

namespace tessaly::platform {

namespace {
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// Request and session objects live under a path element made of the caller's unique name.
QString SenderElement(const QDBusMessage& call) {
  // A unique name starts with a colon, which is dropped, and dots may not appear in an object path
  // element, so they become underscores: ":1.42" gives "1_42".
  QString sender = call.service().mid(1);
  return sender.replace(QLatin1Char('.'), QLatin1Char('_'));
}
}  // namespace

QVariantMap MapArgument(const QDBusMessage& call, int n) {
  // A missing argument n gives an empty QVariant, which casts to an empty map.
  return qdbus_cast<QVariantMap>(call.arguments().value(n));
}

FakePortal::FakePortal(const QString& busAddress) : connection_(busAddress) {
  QDBusConnection bus = connection_.bus();
  // SubPath registration routes every path below the portal path to handleMessage, including the
  // request and session objects. If the name cannot be claimed, the object is not registered and
  // serving_ stays false.
  serving_ = bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) &&
             bus.registerVirtualObject(kPortalPath, this, QDBusConnection::SubPath);
}

FakePortal::~FakePortal() {
  connection_.bus().unregisterObject(kPortalPath);
}

std::vector<QDBusMessage> FakePortal::callsOf(const QString& member) const {
  std::vector<QDBusMessage> found;
  for (const QDBusMessage& call : calls_)
    if (call.member() == member) found.push_back(call);
  return found;
}

void FakePortal::activate(const QString& session, const QString& shortcutId) {
  sendShortcutSignal(QStringLiteral("Activated"), session, shortcutId);
}

void FakePortal::deactivate(const QString& session, const QString& shortcutId) {
  sendShortcutSignal(QStringLiteral("Deactivated"), session, shortcutId);
}

void FakePortal::endSession(const QString& session) {
  connection_.bus().send(QDBusMessage::createSignal(
      session, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Closed")));
}

// The introspection answer is empty; handleMessage dispatches on the member name alone.
QString FakePortal::introspect(const QString&) const {
  return {};
}

bool FakePortal::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  // Recorded before dispatch, so calls() also holds calls this fake does not treat specially, such
  // as Session Close.
  calls_.push_back(message);
  if (message.member() == QLatin1String("CreateSession")) {
    const QVariantMap options = MapArgument(message, 0);
    // Example: caller :1.7 with session token s1 gets
    // /org/freedesktop/portal/desktop/session/1_7/s1.
    const QString session =
        QStringLiteral("%1/session/%2/%3")
            .arg(kPortalPath, SenderElement(message),
                 options.value(QStringLiteral("session_handle_token")).toString());
    sessions_.push_back(session);
    answer(message, options.value(QStringLiteral("handle_token")).toString(),
           createSessionResponse_, {{QStringLiteral("session_handle"), session}});
  } else if (message.member() == QLatin1String("BindShortcuts")) {
    // BindShortcuts carries its a{sv} options as the fourth argument, after the session, the
    // shortcuts and the parent window, so handle_token is read from argument 3.
    answer(message, MapArgument(message, 3).value(QStringLiteral("handle_token")).toString(),
           bindShortcutsResponse_, {});
  } else {
    // Any other call, Close included, gets an empty success reply so the caller is not left
    // waiting. Returning true claims the message.
    QDBusConnection(connection).send(message.createReply());
  }
  return true;
}

void FakePortal::answer(const QDBusMessage& call, const QString& token, uint response,
                        const QVariantMap& results) {
  const QString request =
      QStringLiteral("%1/request/%2/%3").arg(kPortalPath, SenderElement(call), token);
  QDBusConnection bus = connection_.bus();
  // The reply with the request handle is sent before the Response signal on the same connection,
  // so the caller receives them in that order.
  bus.send(call.createReply(QVariant::fromValue(QDBusObjectPath(request))));
  QDBusMessage signal = QDBusMessage::createSignal(
      request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
  // Response carries a u code and an a{sv} of results; 0 is success, and the tests script 1 for
  // cancelled and 2 for refused.
  signal << response << results;
  bus.send(signal);
}

void FakePortal::sendShortcutSignal(const QString& name, const QString& session,
                                    const QString& id) {
  QDBusMessage signal = QDBusMessage::createSignal(kPortalPath, kShortcutsInterface, name);
  // Activated and Deactivated carry the session path, the shortcut id, a timestamp sent as 0, and
  // empty options.
  signal << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong{0} << QVariantMap{};
  connection_.bus().send(signal);
}

}  // namespace tessaly::platform
