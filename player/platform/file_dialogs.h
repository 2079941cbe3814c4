// The open-file dialog as the player fills it in: a starting folder, filters written as
// "Description|pattern|Description|pattern" with the 1-based one to select first, and a title.
#pragma once

#include <QString>
#include <optional>

namespace tessaly::platform {

struct OpenFileRequest {
  QString initialFolder;  // empty: the dialog's own choice
  QString filter;
  int filterIndex = 1;
  QString title;
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen file's path, or nothing when the user cancelled.
  virtual std::optional<QString> chooseFileToOpen(const OpenFileRequest& request) = 0;
};

}  // namespace tessaly::platform
