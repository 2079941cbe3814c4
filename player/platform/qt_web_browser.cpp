#include "qt_web_browser.h"

#include <QDesktopServices>
#include <QUrl>

namespace tessaly::platform {

bool QtWebBrowser::openAddress(const QString& address) {
  // Accepts "www.example.org" and plain file paths as well as full addresses.
  const QUrl url = QUrl::fromUserInput(address);
  return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace tessaly::platform
