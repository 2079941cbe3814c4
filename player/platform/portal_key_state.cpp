#include "portal_key_state.h"

#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>

#include "portal_shortcuts.h"
#include "portal_trigger.h"

namespace tessaly::platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
// Signals are matched by their object path alone (the request and session paths carry this
// connection's own name): matching the portal's name would make Qt ask the bus who owns it and
// wait for the answer on the GUI thread.
const QString kAnySender;
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");
const QString kStartId = QStringLiteral("start");
const QString kStopId = QStringLiteral("stop");

QString DescribeCallError(const QDBusError& error) {
  switch (error.type()) {
    case QDBusError::ServiceUnknown:
      return QStringLiteral("no desktop portal is running.");
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownObject:
      return QStringLiteral("the desktop portal has no shortcut service.");
    case QDBusError::NoReply:
    case QDBusError::Timeout:
      return QStringLiteral("the desktop portal does not answer.");
    default:
      return QStringLiteral("the desktop portal failed (%1).").arg(error.message());
  }
}

QString DescribeRefusal(uint response) {
  return response == 1 ? QStringLiteral("the request was cancelled.")
                       : QStringLiteral("the desktop refused the request.");
}

void AddShortcut(PortalShortcuts& shortcuts, const QString& id, int32_t virtualKey,
                 const QString& description) {
  if (virtualKey <= 0) return;  // no key: nothing to bind
  QVariantMap options{{QStringLiteral("description"), description}};
  const std::string trigger = PortalTriggerForVirtualKey(virtualKey);
  if (!trigger.empty())
    options.insert(QStringLiteral("preferred_trigger"), QString::fromStdString(trigger));
  shortcuts.push_back({id, options});
}

// The session handle comes as a string by the interface's word, as an object path from some
// desktops.
QString PathText(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
    return value.value<QDBusObjectPath>().path();
  return value.toString();
}

}  // namespace

PortalKeyState::PortalKeyState(QDBusConnection bus) : bus_(std::move(bus)) {
  RegisterPortalShortcutTypes();
  if (!bus_.isConnected()) {
    fail(QStringLiteral("there is no session bus."));
    return;
  }
  bus_.connect(kAnySender, kPortalPath, kShortcutsInterface, QStringLiteral("Activated"), this,
               SLOT(onActivated(QDBusMessage)));
  bus_.connect(kAnySender, kPortalPath, kShortcutsInterface, QStringLiteral("Deactivated"), this,
               SLOT(onDeactivated(QDBusMessage)));
  createSession();
}

PortalKeyState::~PortalKeyState() {
  closeSession();
}

int16_t PortalKeyState::GetAsyncKeyState(int32_t virtualKey) {
  if (virtualKey <= 0) return 0;
  // A shared start and stop key is one shortcut, "start".
  KeyFlags* flags = virtualKey == bound_.start  ? &start_
                    : virtualKey == bound_.stop ? &stop_
                                                : nullptr;
  if (!flags) return 0;
  int16_t state = 0;
  if (flags->down) state |= kKeyDownNow;
  if (flags->pressedSinceQuery) state |= kKeyPressedSinceLastQuery;
  flags->pressedSinceQuery = false;
  return state;
}

void PortalKeyState::watchKeys(int32_t startKey, int32_t stopKey) {
  wanted_ = {startKey, stopKey};
  // While a session is being made or bound, the answer's handler takes the new keys up.
  if (stage_ != Stage::Ready || wanted_ == bound_) return;
  if (bound_ == Keys{}) {
    bindWantedKeys();
    return;
  }
  // Desktops bind a session's shortcuts once: other keys need a session of their own.
  closeSession();
  createSession();
}

std::string PortalKeyState::unavailableReason() const {
  return unavailableReason_;
}

void PortalKeyState::createSession() {
  stage_ = Stage::CreatingSession;
  bound_ = {};
  start_ = stop_ = {};
  const QString token = nextToken();
  const QVariantMap options{{QStringLiteral("handle_token"), token},
                            {QStringLiteral("session_handle_token"), token}};
  request(QStringLiteral("CreateSession"), {options}, token,
          SLOT(onSessionCreated(uint, QVariantMap)));
}

void PortalKeyState::onSessionCreated(uint response, const QVariantMap& results) {
  forgetRequest();
  if (response != 0) return fail(DescribeRefusal(response));
  session_ = PathText(results.value(QStringLiteral("session_handle")));
  if (session_.isEmpty()) return fail(QStringLiteral("the desktop gave no shortcut session."));
  bus_.connect(kAnySender, session_, kSessionInterface, QStringLiteral("Closed"), this,
               SLOT(onSessionClosed()));
  stage_ = Stage::Ready;
  bindWantedKeys();
}

void PortalKeyState::bindWantedKeys() {
  PortalShortcuts shortcuts;
  if (wanted_.start == wanted_.stop) {
    AddShortcut(shortcuts, kStartId, wanted_.start, QStringLiteral("Start and stop playback"));
  } else {
    AddShortcut(shortcuts, kStartId, wanted_.start, QStringLiteral("Start playback"));
    AddShortcut(shortcuts, kStopId, wanted_.stop, QStringLiteral("Stop playback"));
  }
  if (shortcuts.isEmpty()) return;
  stage_ = Stage::Binding;
  bound_ = wanted_;
  const QString token = nextToken();
  const QVariantMap options{{QStringLiteral("handle_token"), token}};
  request(QStringLiteral("BindShortcuts"),
          {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts),
           QString(), options},
          token, SLOT(onShortcutsBound(uint, QVariantMap)));
}

void PortalKeyState::onShortcutsBound(uint response, const QVariantMap&) {
  forgetRequest();
  if (response != 0) return fail(DescribeRefusal(response));
  stage_ = Stage::Ready;
  watchKeys(wanted_.start, wanted_.stop);  // the keys may have changed meanwhile
}

void PortalKeyState::onActivated(const QDBusMessage& signal) {
  if (KeyFlags* flags = flagsOf(signal)) *flags = {true, true};
}

void PortalKeyState::onDeactivated(const QDBusMessage& signal) {
  if (KeyFlags* flags = flagsOf(signal)) flags->down = false;
}

PortalKeyState::KeyFlags* PortalKeyState::flagsOf(const QDBusMessage& signal) {
  // Activated and Deactivated carry the session handle first, the shortcut id second.
  const QVariantList arguments = signal.arguments();
  if (arguments.size() < 2) return nullptr;
  const QString session = arguments[0].value<QDBusObjectPath>().path();
  const QString shortcutId = arguments[1].toString();
  // Signals of an earlier session, or before its shortcuts were granted, drive nothing.
  if (stage_ != Stage::Ready || session != session_) return nullptr;
  if (shortcutId == kStartId) return &start_;
  if (shortcutId == kStopId) return &stop_;
  return nullptr;
}

void PortalKeyState::onSessionClosed() {
  fail(QStringLiteral("the desktop ended the shortcut session."));
}

void PortalKeyState::closeSession() {
  if (session_.isEmpty()) return;
  bus_.disconnect(kAnySender, session_, kSessionInterface, QStringLiteral("Closed"), this,
                  SLOT(onSessionClosed()));
  // Sent without waiting for the answer: there is nothing to do if closing fails.
  bus_.send(QDBusMessage::createMethodCall(kService, session_, kSessionInterface,
                                           QStringLiteral("Close")));
  session_.clear();
}

void PortalKeyState::request(const QString& method, QVariantList arguments, const QString& token,
                             const char* responseSlot) {
  // The request object's path is known before the call, so its Response is listened for first
  // and cannot be missed however fast the portal answers.
  QString sender = bus_.baseService().mid(1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  requestPath_ = QStringLiteral("%1/request/%2/%3").arg(kPortalPath, sender, token);
  responseSlot_ = responseSlot;
  bus_.connect(kAnySender, requestPath_, kRequestInterface, QStringLiteral("Response"), this,
               responseSlot_);
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPortalPath, kShortcutsInterface, method);
  call.setArguments(arguments);
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  const QString requestPath = requestPath_;
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, requestPath](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            if (finished->isError() && requestPath == requestPath_)
              fail(DescribeCallError(finished->error()));
          });
}

void PortalKeyState::forgetRequest() {
  if (requestPath_.isEmpty()) return;
  bus_.disconnect(kAnySender, requestPath_, kRequestInterface, QStringLiteral("Response"), this,
                  responseSlot_);
  requestPath_.clear();
}

void PortalKeyState::fail(const QString& why) {
  forgetRequest();
  closeSession();
  stage_ = Stage::Failed;
  start_ = stop_ = {};
  unavailableReason_ = "This desktop offers no global shortcuts: " + why.toStdString();
}

QString PortalKeyState::nextToken() {
  return QStringLiteral("tessaly%1").arg(++tokens_);
}

std::unique_ptr<KeyState> MakePortalKeyState() {
  return std::make_unique<PortalKeyState>(QDBusConnection::sessionBus());
}

}  // namespace tessaly::platform
