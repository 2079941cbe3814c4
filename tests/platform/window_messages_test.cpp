/*
 * Checks the layer that carries window messages as Qt events. hookWindowProc lets a procedure see
 * the messages posted to one window, and the widget's own event handling still runs afterwards.
 * postWindowMessage queues messages, from any thread, so they arrive in the order they were
 * posted. letPendingMessagesRun dispatches queued messages at once, even from inside a procedure
 * that is already running.
 */
#include "window_messages.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <thread>

#include "wave_test_support.h"

namespace tessaly::platform {
namespace {

// A window that counts what reaches its own event handling, after any hook.
class CountingWindow : public QWidget {
 public:
  int messagesSeen = 0;
  int userEventsSeen = 0;

 protected:
  bool event(QEvent* event) override {
    // Counting here, after the hook has run, shows that the hook does not consume the event.
    if (event->type() == WindowMessageEvent::eventType()) ++messagesSeen;
    if (event->type() == QEvent::User) ++userEventsSeen;
    return QWidget::event(event);
  }
};

TEST(WindowMessagesTest, HookSeesPostedMessagesAndTheWindowStillGetsEveryEvent) {
  CountingWindow window;
  CountingWindow other;
  std::vector<WindowMessage> seen;
  hookWindowProc(&window, [&](const WindowMessage& message) { seen.push_back(message); });

  // A negative lParam checks that the sign survives the trip; wParam is compared as unsigned.
  postWindowMessage(&window, MM_WOM_DONE, 7, -42);
  postWindowMessage(&other, MM_WOM_DONE, 8, 43);
  // The user event is posted after the message, so once it has been seen the message before it has
  // been handled too.
  QCoreApplication::postEvent(&window, new QEvent(QEvent::User));
  window.resize(120, 80);
  // Also waits for the other window's message, so a misrouted message would already have reached
  // seen by this point.
  ASSERT_TRUE(
      runEventsUntil([&] { return window.userEventsSeen == 1 && other.messagesSeen == 1; }));

  ASSERT_EQ(seen.size(), 1u);  // only its own window's messages reach the procedure
  EXPECT_EQ(seen[0].msg, MM_WOM_DONE);
  EXPECT_EQ(seen[0].wParam, 7u);
  EXPECT_EQ(seen[0].lParam, -42);
  // The window's own event() still receives the message that the hook saw.
  EXPECT_EQ(window.messagesSeen, 1);
  // The resize shows that ordinary widget events still pass through the hooked window.
  EXPECT_EQ(window.size(), QSize(120, 80));
}

TEST(WindowMessagesTest, MessagesPostedFromAnotherThreadArriveInOrder) {
  QWidget window;
  std::vector<std::intptr_t> order;
  hookWindowProc(&window, [&](const WindowMessage& message) { order.push_back(message.lParam); });

  constexpr int kCount = 500;
  // The poster thread is joined before any event is processed, so all 500 messages are queued
  // before dispatch begins.
  std::thread poster([&] {
    for (int i = 0; i < kCount; ++i) postWindowMessage(&window, MM_WOM_DONE, 0, i);
  });
  poster.join();
  ASSERT_TRUE(runEventsUntil([&] { return order.size() == kCount; }));
  // ASSERT stops at the first message out of place instead of reporting every later index.
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(order[i], i);
}

TEST(WindowMessagesTest, LettingPendingMessagesRunReentersTheProcedure) {
  QWidget window;
  std::vector<std::intptr_t> order;
  hookWindowProc(&window, [&](const WindowMessage& message) {
    order.push_back(message.lParam);
    // As the player's drain loop does: later messages run inside the handling of the first.
    if (message.lParam == 1) letPendingMessagesRun();
    order.push_back(-message.lParam);
  });
  postWindowMessage(&window, MM_WOM_DONE, 0, 1);
  postWindowMessage(&window, MM_WOM_DONE, 0, 2);
  // Dispatches the two queued messages without entering an event loop, so order is filled before
  // the check.
  letPendingMessagesRun();
  // Message 2 is handled completely, pushing 2 and -2, inside message 1's nested dispatch, before
  // message 1 pushes -1.
  EXPECT_EQ(order, (std::vector<std::intptr_t>{1, 2, -2, -1}));
}

}  // namespace
}  // namespace tessaly::platform
