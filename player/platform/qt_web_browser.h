/*
 * Declares the Qt implementation that opens an address through the desktop.
 */
#pragma once

#include "web_browser.h"

namespace tessaly::platform {

class QtWebBrowser : public WebBrowser {
 public:
  bool openAddress(const QString& address) override;
};

}  // namespace tessaly::platform
