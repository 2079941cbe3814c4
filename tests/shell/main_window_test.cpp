/*
 * Tests of the main window driven through the EngineTest fixture: tab switching between the frame
 * pages and the advanced panel, how each play mode sets the window's top-most flag and minimised
 * state during and after playback, the web link's error message, and what closing the window
 * releases. Each test acts on the fixture's form and reads back player fields and the scripted
 * fakes (web browser, message boxes, wave-out device). The helpers read visibility, window flags
 * and window state straight from Qt, so the checks go by what Qt reports.
 */
#include "engine_fixture.h"

namespace tessaly {
namespace {

class MainWindowTest : public EngineTest {
 protected:
  bool pageShown(int n) const { return !form.Frame1(n).isHidden(); }
  bool advancedShown() const { return !form.Frame2->isHidden(); }
  bool topMost() const { return form.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
  bool minimised() const { return form.windowState().testFlag(Qt::WindowMinimized); }
};

TEST_F(MainWindowTest, TabsShowOnePageAndTheAdvancedPanelTakesTheSettingsPlace) {
  // Tabs count from 1 and frames from 0, so clicking tab 4 shows Frame1(3) and sets mCurrentFrame
  // to 3.
  form.TabStrip1->onClick(4);
  EXPECT_TRUE(pageShown(3));
  EXPECT_FALSE(pageShown(0));
  EXPECT_EQ(player.mCurrentFrame, 3);

  form.Command10(0).press();  // "Advance"
  EXPECT_FALSE(pageShown(3));
  EXPECT_TRUE(advancedShown());
  form.TabStrip1->onClick(4);  // the tab already selected: nothing changes
  EXPECT_TRUE(advancedShown());
  EXPECT_FALSE(pageShown(3));
  form.Command10(1).press();  // "Ok"
  EXPECT_TRUE(pageShown(3));
  EXPECT_FALSE(advancedShown());

  form.Command10(0).press();
  form.TabStrip1->onClick(2);  // leaving hides the panel: the settings page comes back first
  EXPECT_TRUE(pageShown(1));
  EXPECT_FALSE(advancedShown());
  EXPECT_FALSE(pageShown(3));
  // Coming back to the settings tab shows its page, not the advanced panel that was open when the
  // tab was left.
  form.TabStrip1->onClick(4);
  EXPECT_TRUE(pageShown(3));
  EXPECT_FALSE(advancedShown());
  EXPECT_FALSE(pageShown(1));
}

TEST_F(MainWindowTest, PlayModesOnPlayAndWhenPlaybackStops) {
  struct Case {
    const char* what;
    int mode;
    bool topMostOnPlay, minimisedOnPlay, minimisedAfterStop;
  };
  // Each row gives the states expected right after Play and after Stop; only mode 2 leaves the
  // window minimised once playback stops.
  const Case cases[] = {
      {"Normal", 0, false, false, false},
      {"MinOnPlay Restore", 1, true, true, false},
      {"MinOnPlay Only", 2, true, true, true},
      {"Top Most", 3, true, false, false},
  };
  open(voxFile(30000));
  form.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form.Option2(0).setValue(true);
    play();  // a Play in Normal mode takes away what an earlier mode left
    stop();
    pump();
    // Restores a window left minimised by the previous case, so that every case starts from a
    // normal window.
    form.showNormal();
    form.Option2(c.mode).setValue(true);
    play();
    EXPECT_EQ(topMost(), c.topMostOnPlay);
    EXPECT_EQ(minimised(), c.minimisedOnPlay);
    stop();
    pump();
    EXPECT_EQ(minimised(), c.minimisedAfterStop);
    EXPECT_EQ(topMost(), c.topMostOnPlay);  // top-most lasts until a Play in Normal mode
  }
}

TEST_F(MainWindowTest, TheEndOfTheFileRestoresAMinimisedWindow) {
  open(voxFile(600));
  form.show();
  form.Option2(1).setValue(true);
  play();
  EXPECT_TRUE(minimised());
  pump();
  // Stops once the player's device handle drops to 0, with at most 100 calls, so a playback that
  // never ends fails the ASSERT instead of hanging.
  for (int i = 0; i < 100 && player.gWaveOut != 0; ++i) returnOne();
  ASSERT_EQ(player.gWaveOut, 0u);
  EXPECT_FALSE(minimised());
}

TEST_F(MainWindowTest, TheWebLinkSaysWhenNoBrowserStarts) {
  form.Label4->onClick();
  ASSERT_EQ(fakes.webBrowser.opened().size(), 1u);
  EXPECT_EQ(fakes.webBrowser.opened().back(), form.Label4->text());
  EXPECT_TRUE(fakes.messageBoxes.shown().empty());
  fakes.webBrowser.failOpens(true);
  form.Label4->onClick();
  ASSERT_EQ(fakes.messageBoxes.shown().size(), 1u);
  EXPECT_EQ(fakes.messageBoxes.shown().back().text, "Cannot launch web browser");
  EXPECT_EQ(fakes.messageBoxes.shown().back().title, "Launch error");
  EXPECT_EQ(fakes.messageBoxes.shown().back().style,
            platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

TEST_F(MainWindowTest, ClosingDuringPlaybackLetsGoOfEverything) {
  open(voxFile(30000));
  form.show();
  play();
  pump();
  // The handle is kept because close resets player.gWaveOut to 0, and the fake can only be asked
  // about this particular device through it.
  const platform::WaveOutHandle device = player.gWaveOut;
  ASSERT_NE(device, 0u);
  form.close();
  EXPECT_EQ(player.gPlaying, kFalse);
  EXPECT_FALSE(fakes.waveOut.isOpen(device));
  EXPECT_EQ(player.gWaveOut, 0u);
  // Slots are checked from 1 to gBufferCount inclusive, so the buffer pointers are indexed from 1.
  for (int i = 1; i <= player.gBufferCount; ++i)
    EXPECT_EQ(player.gBufferPointers[static_cast<size_t>(i)], nullptr);
  EXPECT_EQ(brindle.zq_FileSz(), -2);  // the control's file is closed
  EXPECT_FALSE(form.Timer1.enabled());
  pump();  // the buffers the device handed back find nothing to do
}

TEST_F(MainWindowTest, ADeviceThatRefusesToCloseAtFirstIsStillLetGoOf) {
  open(voxFile(30000));
  form.show();
  play();
  pump();
  const platform::WaveOutHandle device = player.gWaveOut;
  // The fake's close reports MMSYSERR_ERROR; even so, the checks below expect the device closed
  // and the handle and first buffer cleared.
  fakes.waveOut.failClose(platform::MMSYSERR_ERROR);
  form.close();
  EXPECT_FALSE(fakes.waveOut.isOpen(device));
  EXPECT_EQ(player.gWaveOut, 0u);
  EXPECT_EQ(player.gBufferPointers[1], nullptr);
}

TEST_F(MainWindowTest, ClosingWithNothingOpenRunsEveryStepHarmlessly) {
  form.show();
  form.close();
  EXPECT_EQ(player.gWaveOut, 0u);
  // With nothing playing, closing the window must not call the device's close at all, so the count
  // of kClose calls stays at 0.
  EXPECT_EQ(fakes.waveOut.count(platform::ScriptedWaveOut::Kind::kClose), 0u);
}

}  // namespace
}  // namespace tessaly
