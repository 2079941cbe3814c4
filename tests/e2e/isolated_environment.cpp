#include "isolated_environment.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace e2e {

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Keeps the child's environment free of the user's own: a home, configuration, cache and
// runtime folder of the test's own; only PATH and the sanitizers' settings pass through.
std::vector<std::string> IsolatedEnvironment(const testing_support::TempFolder& folder) {
  const auto made = [&](const std::string& name, mode_t mode) {
    const std::string path = folder.file(name);
    std::filesystem::create_directory(path);
    ::chmod(path.c_str(), mode);
    return path;
  };
  std::vector<std::string> environment = {
      "HOME=" + made("home", 0755),
      "XDG_CONFIG_HOME=" + made("config", 0755),  // empty: no registration of the control
      "XDG_CACHE_HOME=" + made("cache", 0755),
      "XDG_DATA_HOME=" + made("data", 0755),
      "XDG_STATE_HOME=" + made("state", 0755),
      "XDG_RUNTIME_DIR=" + made("runtime", 0700),
      "LANG=C.UTF-8",
      // No session bus. Without an address, the D-Bus library would try to start one for the
      // display, which could outlive the test.
      "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder.file("no-session-bus"),
  };
  for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* value = std::getenv(name))
      environment.push_back(name + std::string("=") + value);
  // Qt's own leaks at the end of a run are passed over; the user's options come after, so they
  // can still override it.
  const char* leakOptions = std::getenv("LSAN_OPTIONS");
  environment.push_back("LSAN_OPTIONS=suppressions=" QT_EXIT_LEAKS ":print_suppressions=0" +
                        (leakOptions != nullptr ? ":" + std::string(leakOptions) : std::string()));
  return environment;
}

}  // namespace e2e
