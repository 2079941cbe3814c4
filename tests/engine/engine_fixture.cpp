#include "engine_fixture.h"

#include <stdlib.h>

#include "vox_encoder.h"

namespace tessaly {

void EngineTest::SetUpTestSuite() {
  // No registration of this user may decide which decoder library the tests load: the one of
  // this build, beside the tests in ../lib, is found instead.
  static testing_support::TempFolder emptyConfig;
  ::setenv("XDG_CONFIG_HOME", emptyConfig.path().c_str(), 1);
}

EngineTest::EngineTest() {
  form.Timer1.setManualTicking(true);
  form.Timer2.setManualTicking(true);
  form.Timer3.setManualTicking(true);
  player.gBufferCount = 5;
  player.SizeBufferTables(player.gBufferCount);
  EXPECT_TRUE(brindle.created()) << brindle.creationError();
  // Record every buffer as the device receives it.
  fakes.waveOut.onWrite = [this](const platform::WaveHeader& header) {
    written_.insert(written_.end(), header.lpData, header.lpData + header.dwBufferLength);
  };
}

EngineTest::~EngineTest() {
  player.ReleaseWaveDevice();
  pump();
}

std::string EngineTest::voxFile(size_t bytes, const std::string& name) {
  const double seconds = static_cast<double>(bytes) * 2 / 6000;
  std::vector<uint8_t> vox =
      brindle_tools::EncodeVox(brindle_tools::SynthesizeSpeechLike(seconds + 0.01, 6000));
  vox.resize(bytes);
  const std::string path = folder.file(name);
  testing_support::WriteBytes(path, vox);
  return path;
}

void EngineTest::open(const std::string& path) {
  player.OpenPlayerFile(path);
  ASSERT_TRUE(form.Timer1.enabled()) << "did not open " << path;
}

bool EngineTest::returnOne() {
  if (!fakes.waveOut.returnNext()) return false;
  pump();
  return true;
}

}  // namespace tessaly
