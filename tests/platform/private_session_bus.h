// A session bus of a test's own: a dbus-daemon in a scratch folder, with no service files, so
// nothing on it is started on demand and nothing of the user's desktop answers.
#pragma once

#include <sys/types.h>

#include <QDBusConnection>
#include <QString>

#include "temp_folder.h"

namespace tessaly::platform {

class PrivateSessionBus {
 public:
  PrivateSessionBus();  // address() is empty when the daemon did not start
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  const QString& address() const { return address_; }

 private:
  testing_support::TempFolder folder_;
  QString address_;
  pid_t pid_ = 0;
};

// A connection to a bus under a name of its own, closed when this ends.
class BusConnection {
 public:
  explicit BusConnection(const QString& address);
  ~BusConnection();
  BusConnection(const BusConnection&) = delete;
  BusConnection& operator=(const BusConnection&) = delete;

  QDBusConnection bus() const { return bus_; }

 private:
  QString name_;
  QDBusConnection bus_;
};

}  // namespace tessaly::platform
