/*
 * StartUpTest's members: the scripted system reports the test folder as the program's, start hands
 * Main its arguments, and the helpers read back the titles of boxes shown and the log file's text.
 */
#include "start_up_fixture.h"

namespace tessaly {

StartUpTest::StartUpTest() {
  system.folder = folder.path().string();
}

void StartUpTest::start(std::vector<std::string> arguments) {
  system.arguments = std::move(arguments);
  player.Main();
}

std::vector<QString> StartUpTest::boxTitles() const {
  std::vector<QString> titles;
  for (const auto& box : messageBoxes.shown()) titles.push_back(box.title);
  return titles;
}

std::string StartUpTest::logText() const {
  const std::vector<uint8_t> bytes = testing_support::ReadBytes(folder.file("Tessaly.log"));
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace tessaly
