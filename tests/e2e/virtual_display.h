// A private X server (Xvfb) for one test, on a display number the server picks itself, so tests
// running side by side never meet. Stopped when the object goes.
#pragma once

#include <QSize>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"

namespace e2e {

class VirtualDisplay {
 public:
  // The server writes its output to `logFile`. Throws when it is not ready within its limit.
  VirtualDisplay(const std::vector<std::string>& environment, const std::string& logFile,
                 QSize screen = {1024, 768});
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& name() const { return name_; }  // ":N", for DISPLAY

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
};

// A window manager (openbox) on `display`, writing its output to `logFile`; stopped when the
// returned process goes. Wait for it with XDesktop::waitForWindowManager.
std::unique_ptr<ChildProcess> StartWindowManager(const VirtualDisplay& display,
                                                 const std::vector<std::string>& environment,
                                                 const std::string& logFile);

}  // namespace e2e
