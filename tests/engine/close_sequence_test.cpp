// The close sequence runs once, whatever asks the window to close and however often: the close
// box, Reset, a signal or the session ending may come one after another.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace tessaly {
namespace {

using Kind = platform::ScriptedWaveOut::Kind;

TEST_F(EngineTest, ClosingAgainAfterTheWindowHasClosedDoesNothing) {
  open(voxFile(30000));
  form.show();
  play();
  pump();
  form.close();
  ASSERT_EQ(fakes.waveOut.count(Kind::kReset), 1u);  // Stop pressed by the close sequence
  const size_t calls = fakes.waveOut.calls().size();

  form.close();                // a signal after the close box
  player.Form1_QueryUnload();  // Reset unloading the window once more
  pump();
  EXPECT_EQ(fakes.waveOut.calls().size(), calls) << "the close sequence ran again";
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace tessaly
