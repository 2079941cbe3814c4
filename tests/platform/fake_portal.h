// The desktop portal's global shortcuts as a test scripts them: it owns the portal's name on a
// private bus, records every call made to it, answers each request through its request
// object's Response with the code the test chose, and sends Activated and Deactivated.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>
#include <vector>

#include "private_session_bus.h"

namespace tessaly::platform {

class FakePortal : public QDBusVirtualObject {
 public:
  explicit FakePortal(const QString& busAddress);
  ~FakePortal() override;

  bool serving() const { return serving_; }
  void answerCreateSessionWith(uint response) { createSessionResponse_ = response; }
  void answerBindShortcutsWith(uint response) { bindShortcutsResponse_ = response; }

  // Every method call received, in order.
  const std::vector<QDBusMessage>& calls() const { return calls_; }
  std::vector<QDBusMessage> callsOf(const QString& member) const;
  // The session handle given out for the n-th CreateSession.
  QString session(size_t n) const { return sessions_.at(n); }

  void activate(const QString& session, const QString& shortcutId);
  void deactivate(const QString& session, const QString& shortcutId);
  // The desktop ends a session on its own (the user withdrew the shortcuts).
  void endSession(const QString& session);

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  void answer(const QDBusMessage& call, const QString& token, uint response,
              const QVariantMap& results);
  void sendShortcutSignal(const QString& name, const QString& session, const QString& id);

  BusConnection connection_;
  bool serving_ = false;
  uint createSessionResponse_ = 0;
  uint bindShortcutsResponse_ = 0;
  std::vector<QDBusMessage> calls_;
  std::vector<QString> sessions_;
};

// Argument n of a recorded call as the D-Bus dictionary a{sv}.
QVariantMap MapArgument(const QDBusMessage& call, int n);

}  // namespace tessaly::platform
