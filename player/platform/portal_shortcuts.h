// The shortcut list of the desktop portal's global shortcuts (D-Bus type a(sa{sv})): an id and
// its options ("description", "preferred_trigger").
#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace tessaly::platform {

struct PortalShortcut {
  QString id;
  QVariantMap options;
};
using PortalShortcuts = QList<PortalShortcut>;

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

// Makes the list known to Qt D-Bus; needed before a list is sent or read. Repeats are harmless.
void RegisterPortalShortcutTypes();

}  // namespace tessaly::platform

Q_DECLARE_METATYPE(tessaly::platform::PortalShortcut)
