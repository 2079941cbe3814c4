/*
 * Writes and reads each shortcut as one D-Bus structure and registers both the single shortcut and
 * the list, so they can cross the bus.
 */
#include "portal_shortcuts.h"

#include <QDBusMetaType>

namespace tessaly::platform {

// Writing and reading keep the same order, id before options, as the structure's (sa{sv})
// signature needs.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
  argument.beginStructure();
  argument << shortcut.id << shortcut.options;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
  argument.beginStructure();
  argument >> shortcut.id >> shortcut.options;
  argument.endStructure();
  return argument;
}

void RegisterPortalShortcutTypes() {
  qDBusRegisterMetaType<PortalShortcut>();
  qDBusRegisterMetaType<PortalShortcuts>();
}

}  // namespace tessaly::platform
