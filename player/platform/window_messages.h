// Window messages on Qt: a posted message is a custom event, and the player's window procedure
// is an event filter that sees those events and lets every event go on to the window.
#pragma once

#include <QEvent>
#include <QObject>
#include <cstdint>
#include <functional>

namespace tessaly::platform {

struct WindowMessage {
  std::uint32_t msg = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

class WindowMessageEvent : public QEvent {
 public:
  explicit WindowMessageEvent(const WindowMessage& message);
  static QEvent::Type eventType();
  const WindowMessage& message() const { return message_; }

 private:
  WindowMessage message_;
};

// Queues the message for `window`'s thread and returns at once. Safe from any thread as long
// as the window outlives the call.
void postWindowMessage(QObject* window, std::uint32_t msg, std::uintptr_t wParam,
                       std::intptr_t lParam);

// Hands every message posted to one window to a procedure, then lets the event go on to the
// window. Owned by the window, so it lives as long as the window does.
class WindowProcHook : public QObject {
 public:
  using Procedure = std::function<void(const WindowMessage&)>;

  WindowProcHook(QObject* window, Procedure procedure);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QObject* window_;
  Procedure procedure_;
};

// Installs `procedure` as the window's message procedure; returns the hook (owned by the window).
WindowProcHook* hookWindowProc(QObject* window, WindowProcHook::Procedure procedure);

// Runs the messages and events already waiting, then returns.
void letPendingMessagesRun();

void sleepMilliseconds(std::uint32_t milliseconds);

}  // namespace tessaly::platform
