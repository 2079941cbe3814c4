#include "window_messages.h"

#include <QCoreApplication>
#include <QThread>

namespace tessaly::platform {

WindowMessageEvent::WindowMessageEvent(const WindowMessage& message)
    : QEvent(eventType()), message_(message) {}

QEvent::Type WindowMessageEvent::eventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void postWindowMessage(QObject* window, std::uint32_t msg, std::uintptr_t wParam,
                       std::intptr_t lParam) {
  QCoreApplication::postEvent(window, new WindowMessageEvent({msg, wParam, lParam}));
}

WindowProcHook::WindowProcHook(QObject* window, Procedure procedure)
    : QObject(window), window_(window), procedure_(std::move(procedure)) {
  window_->installEventFilter(this);
}

bool WindowProcHook::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == WindowMessageEvent::eventType()) {
    procedure_(static_cast<WindowMessageEvent*>(event)->message());
  }
  return false;  // the window's own handling always follows, as with a chained procedure
}

WindowProcHook* hookWindowProc(QObject* window, WindowProcHook::Procedure procedure) {
  return new WindowProcHook(window, std::move(procedure));
}

void letPendingMessagesRun() {
  // Called from inside a posted message's handling (the drain loop), processEvents alone would
  // skip the messages already waiting: the dispatcher only looks again once something new is
  // posted. Sending them first delivers everything that is pending, as the player expects.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void sleepMilliseconds(std::uint32_t milliseconds) {
  QThread::msleep(milliseconds);
}

}  // namespace tessaly::platform
