// The player: the playback engine and the main window's behaviour as one object over the main
// window Form1, the decoder control Brindle1 on it and the platform services. Its members keep
// the names the player's procedures and state have always had (gPlaying, StartPlayback,
// Command3_Click), so each one is found under the name it is known by. One thread: everything
// here runs on the GUI thread. Booleans are 16-bit, True = -1.
#pragma once

#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "frmsplash.h"
#include "hot_keys.h"
#include "media_controls.h"
#include "pedal.h"
#include "platform.h"
#include "player_view.h"
#include "wave_types.h"
#include "write_log.h"
#include "written_audio.h"

class QObject;

namespace tessaly {

namespace shell {
class Form1;
class Slider;
class TextBox;
}  // namespace shell
namespace platform {
struct WindowMessage;
class WindowProcHook;
}  // namespace platform
class BrindleControl;

inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;

class Player {
 public:
  // Puts the player's handlers on the window's controls. The window and the control must
  // outlive the player; the services are looked up in `services` whenever they are used.
  Player(shell::Form1& form, BrindleControl& brindle,
         const platform::Platform& services = platform::platform());
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  shell::Form1& Form1() const { return form_; }
  BrindleControl& Brindle1() const { return brindle_; }
  const platform::Platform& services() const { return services_; }

  // Start-up: shows the splash, loads the window and its settings, decides the log, shows the
  // window, checks the decoder control's version and that no other copy runs, and points the
  // help at its file. A step that fails is passed over and the next one runs.
  void Main();
  // The window's load: the converter's source rate from the control, the pages stacked.
  void Form1_Load();
  // After Main: opens the file named on the command line, unless this copy has handed it over.
  void openCommandLineFile();
  // A later start asked this copy to come to the front and open `file` (empty: no file).
  void comeForwardAndOpen(const std::string& file);
  void comeForward();
  // "Log File" asks before it turns the log on for the next run.
  void Check5_Click();

  // The settings: loaded once at start, before the window is shown, and saved when it closes
  // (only when "Save on Exit" is checked). Reset (Command9) forgets them and ends the program.
  void LoadSettings();
  void SaveSettings();
  void Command9_Click();
  // Sizes the buffer tables for the elements 0..count. Called once, before any file is opened.
  void SizeBufferTables(int16_t count);

  // File opening.
  void OpenPlayerFile(const std::string& path);
  int16_t PreparePlayback();
  void AllocateWaveBuffers();
  void HookPlayerWindow(QObject* hwnd);
  // gPosition from the control's read offset (PCM bytes); 0 for an offset below 1.
  void UpdatePositionFromFile();

  // The buffer ring: started by Play, stopped by Stop; at the end of the data the window
  // procedure drains and closes the device itself.
  int16_t StartPlayback();
  void StopPlayback();
  void PlayerWindowProc(const platform::WindowMessage& message);
  // Bytes played since the device was opened or reset; -1 without a device or on failure.
  int32_t GetPlayedBytes();
  // Makes sure no device holds the ring's buffers: waits a bounded time for a stopping device
  // to tear itself down, then finishes the teardown itself.
  void ReleaseWaveDevice();

  // Seeking. Click times are whole seconds since midnight; -1 for "no earlier click".
  void RewindSeconds(int32_t seconds, int32_t previousClick, int32_t thisClick);
  void ForwardSeconds(int32_t seconds, int32_t previousClick, int32_t thisClick);
  void SeekToSliderPosition();
  // Moves by or to a position in PCM bytes, held within the file; playback stops first.
  void SeekBy(int64_t pcmBytes);
  void SeekTo(int64_t pcmBytes);
  // PCM bytes heard so far: the position base plus what the device has played since.
  int64_t heardPosition();
  // The position slider, progress bar and elapsed time from the heard position.
  void RefreshPositionDisplay();

  // The transport buttons, the File buttons and the display timer.
  void Command3_Click();           // Play
  void Command4_Click();           // Stop
  void Command5_Click(int index);  // Rewind (0), Forward (1)
  void Command6_Click(int index);  // File: player (0), converter (1), header inspector (2)
  void Timer1_Timer();

  // The Converter and Debug pages and "About".
  void Command1_Click();  // Convert
  void Command2_Click();  // MakeHead
  void Command7_Click();  // About

  // The adjustment sliders, the position slider and the source-rate boxes.
  void Slider1_Change();  // volume: read by the engine at every refill
  void Slider2_Change();  // pitch
  void Slider3_Change();  // speed: the device rate and the length shown
  void Slider5_Change();  // silence cut
  void Slider3_MouseUp();
  void Slider4_MouseDown();
  void Slider4_MouseUp();
  void Text2_Change(int index);
  void Text2_GotFocus(int index);

  // The main window: pages, the advanced panel, the web link, the play modes, closing.
  void TabStrip1_Click(int position);
  void Command10_Click();  // "Advance" and "Ok": swap the settings page and the advanced panel
  void Label4_Click();
  void ApplyPlayMode();     // on every Play, after playback has started
  void RestoreAfterPlay();  // when playback stops: "MinOnPlay Restore" brings the window back
  // Runs whenever the main window is about to close; never cancels the close.
  void Form1_QueryUnload();
  // A file dropped on the window opens as one chosen with the player's File button.
  void Form1_DragDrop(const QString& file);

  // The speed is being adjusted automatically after the device refused a rate; the window
  // shows this in place of the speed slider.
  bool speedAutoAdjusting() const { return speedAutoAdjusting_; }
  void setSpeedAutoAdjusting(bool adjusting);

  // Engine state.
  int16_t gPlaying = kFalse;           // the buffer ring is running
  platform::WaveFormatEx gWaveFormat;  // the format the device is opened with
  int64_t gDataLength = 0;             // PCM bytes of the open file
  int32_t gBufferSize = 0;             // bytes per ring buffer
  int16_t gBufferCount = 0;            // ring buffers, from the settings
  int16_t gPitchOffset = 0;            // PCM bytes played beyond each fill
  int16_t gBytesPerFrame = 0;
  int64_t gPosition = 0;                 // PCM bytes: where play started or stopped
  int16_t gPlayStarted = kFalse;         // Play pressed and not stopped since
  int16_t gSeekDragging = kFalse;        // the position slider is held
  platform::WaveOutHandle gWaveOut = 0;  // 0: no device
  // Indexed 1..gBufferCount. Sized once by the settings load and never moved afterwards: the
  // device's buffer-done messages carry the headers' addresses.
  std::vector<platform::WaveHeader> gWaveHeaders;
  std::vector<std::unique_ptr<char[]>> gBufferMemory;
  std::vector<char*> gBufferPointers;
  QObject* gMainWindow = nullptr;
  platform::WindowProcHook* gOldWindowProc = nullptr;  // null until the window is hooked
  int32_t gWaveResult = 0;
  // The end of the data is being played out: the returned buffers belong to that sequence.
  bool gDraining = false;

  int16_t gOpenRetries = 0;
  int32_t gLastPlayedBytes = 0;
  int16_t gRewindBoost = 0;
  int16_t gRewindRepeats = 0;
  int16_t gForwardBoost = 0;
  int16_t gForwardRepeats = 0;
  int32_t gLastTransportTime = 0;
  int16_t gLastTransportIndex = 0;

  int16_t gIsWindowsNT = kFalse;
  int16_t gPedalCount = 0;  // the pedal devices that answered when pedal mode was last armed
  int16_t gPlayPressed = kFalse;
  int16_t gHotKeysOn = kFalse;
  int16_t gLoadingSettings = kFalse;  // the settings are being put into the controls

  CommandLine commandLine;               // what the program was started with
  std::string helpFile;                  // the absolute path of the help
  QPointer<shell::FrmSplash> frmSplash;  // null once the splash has gone

  int16_t mCurrentFrame = 0;  // the page shown, 0..3
  int16_t mTopMost = kFalse;  // a play mode has made the window top-most

  Log log;
  Pedal pedal{*this};
  HotKeys hotKeys{*this};
  MediaControls media{*this};

 private:
  void installTransportHandlers();
  void installSliderHandlers();
  void installMainWindowHandlers();
  void installLogHandlers();
  void installSettingsHandlers();
  void installWindowShortcuts();
  void installConverterHandlers();
  // Also gives the control the site through which it shows its own about dialog.
  void installAboutBox();

  // Loading steps: the stored rows (false when one could not be applied), then what the engine
  // derives from the controls however far the rows got.
  bool loadSettingsRows();
  void runDerivedSettingsSteps();

  // Buffer ring steps.
  platform::WaveOut& device() const { return *services_.waveOut; }
  std::string waveErrorText(int32_t code) const;
  void unprepareAll();
  void closeDevice();
  void logPlayStart();
  void adjustSpeedAfterRefusedOpen();
  void failPrepare();
  void waitUntilPlayedOut();
  void endOfData();
  // Ends the end-of-data sequence now when it is still playing out. Every command that moves
  // the position, opens a file or closes the window runs it first, so that it acts on the
  // ended play and the sequence's own end does not undo what the command did.
  void finishDrain();

  // Seeking steps.
  int64_t seekStep(int64_t seconds) const;
  bool isShortFile() const;
  void limitBoost(int16_t& boost) const;
  void stopIfPlaying();

  int32_t applyBufferSizeOption(int32_t tenth) const;
  void showSliderValue(const shell::Slider& slider);
  void installValueLabel(shell::Slider& slider, void (Player::*change)());
  void setTopMost(bool topMost);
  bool playModeSelected(int mode) const;
  int32_t nowInWholeSeconds() const;

  // Start-up steps.
  void showSplash();
  void closeSplash();
  void decideLog();
  void showMainWindow();
  void checkControlVersion();
  void checkDuplicateInstance();
  void setHelpFile();
  void warnOfLoggingMode();
  std::string logFilePath() const;

  shell::Form1& form_;
  BrindleControl& brindle_;
  const platform::Platform& services_;
  std::unique_ptr<PlayerView> view_;
  WrittenAudio writtenAudio_;
  std::string osDescription_;  // GetOsDescription's text, from the start
  bool speedAutoAdjusting_ = false;
  bool form1Unloaded_ = false;  // the close sequence has run
};

}  // namespace tessaly
