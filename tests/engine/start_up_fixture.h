// The engine fixture with the start-up's services scripted as well: the system's version data,
// the program's folder and arguments, the one running copy, and message boxes that let the
// test see the player's state at the moment a box is shown.
#pragma once

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "scripted_running_copy.h"
#include "scripted_system_information.h"
#include "temporary_config_home.h"

namespace tessaly {

class StartUpTest : public EngineTest {
 protected:
  StartUpTest();

  // Runs Main with these arguments.
  void start(std::vector<std::string> arguments);
  // The titles of the message boxes shown so far.
  std::vector<QString> boxTitles() const;
  std::string logText() const;

  platform::ScriptedSystemInformation system;
  platform::ScriptedRunningCopy runningCopy;
  platform::ScriptedMessageBoxes messageBoxes;
  testing_support::TempFolder stateHome;
  platform::ScopedEnvironmentVariable stateVariable{"XDG_STATE_HOME", stateHome.path().c_str()};
  platform::PlatformScope scope{platform::Platform{
      .messageBoxes = &messageBoxes, .runningCopy = &runningCopy, .systemInformation = &system}};
};

}  // namespace tessaly
