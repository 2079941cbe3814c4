#pragma once

#include <QStringList>

#include "file_dialogs.h"

namespace tessaly::platform {

class QtFileDialogs : public FileDialogs {
 public:
  std::optional<QString> chooseFileToOpen(const OpenFileRequest& request) override;
};

// "All Files (*.*)|*.*|Voice(*.vox;*.v)|*.vox;*.v" as Qt name filters: "All Files (*)" and
// "Voice (*.vox *.v)". "*.*" means every file, as the player's users expect.
QStringList toQtNameFilters(const QString& filter);

}  // namespace tessaly::platform
