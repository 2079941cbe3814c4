// A start of the player reduced to its running-copy check: it hands its argument (a file path,
// or nothing) to the running copy and prints "handed over", or becomes the running copy, prints
// "running" and then one line per request it is handed, until a signal ends it.
#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "ending_requests.h"
#include "platform.h"
#include "probe_lines.h"

namespace {

void PrintLine(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  tessaly::platform::RunningCopy& runningCopy = *tessaly::platform::platform().runningCopy;
  if (runningCopy.handOverToRunningCopy(argc > 1 ? argv[1] : "")) {
    PrintLine("handed over");
    return 0;
  }
  const tessaly::platform::EndingRequests ending([] { QCoreApplication::quit(); });
  runningCopy.onRequest(
      [](const std::string& file) { PrintLine(tessaly::platform::RequestLine(file)); });
  PrintLine("running");
  return QCoreApplication::exec();
}
