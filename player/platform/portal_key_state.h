// The start and stop keys on a Wayland desktop, where no program may read the keyboard of
// another's window: the desktop portal's global shortcuts bind them, and its activated and
// deactivated signals say when they go down and up. Every call to the portal is asynchronous,
// so the player never waits on the desktop; until the portal answers, the keys read as up.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <string>

#include "key_state.h"

namespace tessaly::platform {

class PortalKeyState : public QObject, public KeyState {
  Q_OBJECT

 public:
  // Starts the shortcut session at once. GUI thread, after the application object exists.
  explicit PortalKeyState(QDBusConnection bus);
  ~PortalKeyState() override;

  int16_t GetAsyncKeyState(int32_t virtualKey) override;
  void watchKeys(int32_t startKey, int32_t stopKey) override;
  std::string unavailableReason() const override;

 private slots:
  void onSessionCreated(uint response, const QVariantMap& results);
  void onShortcutsBound(uint response, const QVariantMap& results);
  void onActivated(const QDBusMessage& signal);
  void onDeactivated(const QDBusMessage& signal);
  void onSessionClosed();

 private:
  struct Keys {
    int32_t start = 0;
    int32_t stop = 0;
    bool operator==(const Keys&) const = default;
  };
  struct KeyFlags {
    bool down = false;
    bool pressedSinceQuery = false;
  };
  enum class Stage { CreatingSession, Binding, Ready, Failed };

  void createSession();
  void bindWantedKeys();
  void closeSession();
  // Calls a portal method whose outcome comes later as the Response of a request object;
  // `responseSlot` receives it.
  void request(const QString& method, QVariantList arguments, const QString& token,
               const char* responseSlot);
  void forgetRequest();
  void fail(const QString& why);
  QString nextToken();
  KeyFlags* flagsOf(const QDBusMessage& signal);

  QDBusConnection bus_;
  Stage stage_ = Stage::CreatingSession;
  QString requestPath_;
  const char* responseSlot_ = nullptr;
  QString session_;
  int tokens_ = 0;
  Keys wanted_;
  Keys bound_;  // the keys the current session holds or is binding
  KeyFlags start_;
  KeyFlags stop_;
  std::string unavailableReason_;
};

// The key state on the user's session bus. A chooser takes it on a Wayland desktop
// (WAYLAND_DISPLAY set) and keeps it while unavailableReason() stays empty.
std::unique_ptr<KeyState> MakePortalKeyState();

}  // namespace tessaly::platform
