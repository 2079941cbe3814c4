// Waiting in the player's benchmarks the way the program waits: in its own event loop.
#pragma once

#include <QEventLoop>
#include <QTimer>
#include <functional>

// Runs an event loop, as the program's own loop does, until `done` (looked at every
// millisecond) or `ms` have passed. Returns `done`.
inline bool RunUntil(const std::function<bool()>& done, int ms) {
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  check.start(1);
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  if (!done()) loop.exec();
  return done();
}
