// A fresh player on the real main window and the real decoder control (created by its class
// from the library of this build), with every platform service faked: the test decides when the
// device hands buffers back, what the clock says and how dialogs are answered.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "brindle_control.h"
#include "fake_platform.h"
#include "form1.h"
#include "player.h"
#include "temp_folder.h"
#include "window_messages.h"

namespace tessaly {

class EngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();

  EngineTest();
  ~EngineTest() override;

  // A voice file of `bytes` VOX bytes in the test's folder.
  std::string voxFile(size_t bytes, const std::string& name = "message.vox");
  // Opens `path` as the File button does after its dialog, and checks that it opened.
  void open(const std::string& path);
  void play() { form.Command3->press(); }
  void stop() { form.Command4->press(); }
  void pump() { platform::letPendingMessagesRun(); }
  // Hands the oldest queued buffer back as played and lets the engine refill it.
  bool returnOne();
  // PCM bytes the engine has written to the device so far, in order.
  const std::vector<uint8_t>& written() const { return written_; }

  platform::FakePlatform fakes;
  testing_support::TempFolder folder;
  shell::Form1 form;
  BrindleControl brindle;
  Player player{form, brindle};

 private:
  std::vector<uint8_t> written_;
};

}  // namespace tessaly
