// Opens a web address (or a document) with the user's chosen program.
#pragma once

#include <QString>

namespace tessaly::platform {

class WebBrowser {
 public:
  virtual ~WebBrowser() = default;
  // False when nothing could be started for it.
  virtual bool openAddress(const QString& address) = 0;
};

}  // namespace tessaly::platform
