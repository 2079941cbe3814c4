/*
 * Starts a dbus-daemon of the test's own, told by a generated config to listen in a scratch
 * folder, and reads back the bus address and process id it prints. The destructor ends that daemon
 * with SIGTERM. BusConnection opens a connection under a counter-numbered name, so several
 * connections to one bus can exist side by side, and closes that named connection when it ends.
 */
#include "private_session_bus.h"

#include <signal.h>

#include <QProcess>
#include <QStringList>
#include <fstream>

namespace tessaly::platform {

PrivateSessionBus::PrivateSessionBus() {
  const std::string config = folder_.file("session.conf");
  std::ofstream(config) << R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)" << folder_.path().string()
                        << R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
  QProcess daemon;
  // --print-address=1 and --print-pid=1 both write to standard output, the address line first and
  // the pid line second, which is the order the parsing below relies on.
  daemon.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--config-file=%1").arg(QString::fromStdString(config)),
                QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1"),
                QStringLiteral("--fork"), QStringLiteral("--nopidfile")});
  // With --fork the launched process exits once the daemon runs in the background. A failed start
  // or no exit within 10 s leaves address_ empty and pid_ zero.
  if (!daemon.waitForFinished(10000) || daemon.exitCode() != 0) return;
  const QStringList lines =
      QString::fromUtf8(daemon.readAllStandardOutput()).split(QLatin1Char('\n'));
  if (lines.size() < 2) return;
  pid_ = lines[1].trimmed().toInt();
  address_ = lines[0].trimmed();
}

PrivateSessionBus::~PrivateSessionBus() {
  // pid_ stays zero when startup failed, so no signal is sent then.
  if (pid_ > 0) ::kill(pid_, SIGTERM);
}

namespace {
int connections = 0;
}

// The counter makes each name unique within the process, for example test-connection-1, then
// test-connection-2.
BusConnection::BusConnection(const QString& address)
    : name_(QStringLiteral("test-connection-%1").arg(++connections)),
      bus_(QDBusConnection::connectToBus(address, name_)) {}

BusConnection::~BusConnection() {
  // Replaces the member with an unconnected handle first, so this object no longer holds the named
  // connection when it is disconnected by name.
  bus_ = QDBusConnection(QString());
  QDBusConnection::disconnectFromBus(name_);
}

}  // namespace tessaly::platform
