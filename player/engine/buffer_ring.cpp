// The ring of output buffers: the device hands every buffer it has played back to the main
// window as a buffer-done message, and the window procedure refills it from the decoder control
// and writes it again. Started by Play, stopped by Stop; at the end of the data the window
// procedure drains and closes the device itself.
#include <chrono>

#include "brindle_control.h"
#include "form1.h"
#include "number_text.h"
#include "player.h"
#include "program_info.h"
#include "wave_out.h"
#include "window_messages.h"

namespace tessaly {
namespace {

using platform::MMSYSERR_NOERROR;
using platform::WaveHeader;

constexpr int kMaxOpenRetries = 200;
// How long a stopping device may take to hand back its buffers before we finish it ourselves.
constexpr std::chrono::milliseconds kTeardownWait{500};
constexpr std::chrono::milliseconds kPlayedOutQuiet{100};

}  // namespace

std::string Player::waveErrorText(int32_t code) const {
  return device().errorText(static_cast<platform::MmResult>(code)).trimmed().toStdString();
}

void Player::unprepareAll() {
  for (int i = 1; i <= gBufferCount; ++i)
    device().unprepareHeader(gWaveOut, &gWaveHeaders[static_cast<size_t>(i)]);
}

// A device that refused to close still holds its buffers: it stays ours to release later.
void Player::closeDevice() {
  if (device().close(gWaveOut) == MMSYSERR_NOERROR) gWaveOut = 0;
}

void Player::logPlayStart() {
  shell::Form1& form = Form1();
  log.WriteLog({"Wave Header information:"});
  log.WriteLog({"CBSize        : ", gWaveFormat.cbSize});
  log.WriteLog({"AvgBytesPerSec: ", gWaveFormat.nAvgBytesPerSec});
  log.WriteLog({"NBloc         : ", gWaveFormat.nBlockAlign});
  log.WriteLog({"NChannels     : ", gWaveFormat.nChannels});
  log.WriteLog({"SamplesPerSec : ", gWaveFormat.nSamplesPerSec});
  log.WriteLog({"BisPerSample  : ", gWaveFormat.wBitsPerSample});
  log.WriteLog({"wFormatTag    : ", gWaveFormat.wFormatTag});
  log.WriteLog({"hWnd          : ", static_cast<int32_t>(reinterpret_cast<intptr_t>(gMainWindow))});
  log.WriteLog({"Volume Setting: ", form.Slider1->value()});
  log.WriteLog({"Speed  Setting: ", form.Slider3->value()});
  log.WriteLog({"Pitch Setting :  ",
                std::to_string(form.Slider2->value()) + " [" + std::to_string(gPitchOffset) + "]"});
  log.WriteLog({"Silence Cut   : ", form.Slider5->value()});
  log.WriteLog({"Elapse Time   : ", form.Text13->text()});
  log.WriteLog({"Total Time    : ", form.Text14->text()});
  log.WriteLog({"Buffers#      :  ",
                form.Text16->text().toStdString() + " [" + std::to_string(gBufferCount) + "]"});
  log.WriteLog({"ControlFilePos: ", Brindle1().zq_FilePosition(0, 1)});
  log.WriteLog({"ControlKhz    : ", Brindle1().pmsrkhz()});
  log.WriteLog({"ControlMinHigh: ", Brindle1().minhigh()});
  log.WriteLog({"ControlMinLow : ", Brindle1().minlow()});
}

// The device refused the rate: walk the speed one step towards normal and try again, or give up
// with a message after 200 tries or when there is nothing left to adjust.
void Player::adjustSpeedAfterRefusedOpen() {
  shell::Form1& form = Form1();
  const std::string errorText = waveErrorText(gWaveResult);
  bool adjusted = false;
  if (form.Slider3->value() < 0) {
    form.Slider3->setValue(form.Slider3->value() + 1);
    adjusted = true;
  }
  if (form.Slider3->value() > 0) {
    form.Slider3->setValue(form.Slider3->value() - 1);
    adjusted = true;
  }
  setSpeedAutoAdjusting(true);
  ++gOpenRetries;
  form.Command4->press();
  if (gOpenRetries < kMaxOpenRetries && adjusted) {
    platform::sleepMilliseconds(10);
    form.Command3->press();
    return;
  }
  const std::string text =
      "Program reports error playing file.\r\n"
      "If the problem continues, please contact your Tessaly support.\r\n"
      "Try setting all adjustments to normal.\r\n" +
      errorText;
  log.WriteLog({text});
  log.WriteLog({"Error code [", gWaveResult, "]"});
  services_.messageBoxes->show(QString::fromStdString(text), form.windowTitle() + " Invalid file",
                               platform::MB_ICONINFORMATION);
  setSpeedAutoAdjusting(false);
}

void Player::failPrepare() {
  const std::string errorText = waveErrorText(gWaveResult);
  log.WriteLog({"Got error on waveOutPrepareHeader error [", gWaveResult, "]"});
  log.WriteLog({errorText});
  services_.messageBoxes->show(QString::fromStdString(errorText), kProgramTitle,
                               platform::MB_OK | platform::MB_ICONEXCLAMATION);
  Form1().Command4->press();
  closeDevice();
}

// Lets the device play out what it holds. The position of a sound card moves in steps (one per
// period of its callback), so a single unchanged reading does not mean it is done: it is done
// when the position has stood still for a while, or after the time its buffers could take.
void Player::waitUntilPlayedOut() {
  using Clock = std::chrono::steady_clock;
  const double queuedSeconds =
      gWaveFormat.nAvgBytesPerSec == 0
          ? 0
          : static_cast<double>(gBufferCount) * gBufferSize / gWaveFormat.nAvgBytesPerSec;
  const auto deadline =
      Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(queuedSeconds * 1000) + 1000);
  int32_t last = 0;
  auto movedAt = Clock::now();
  for (;;) {
    const int32_t played = GetPlayedBytes();
    if (played != last) {
      last = played;
      movedAt = Clock::now();
    }
    if (!gDraining || played < 0 || Clock::now() - movedAt >= kPlayedOutQuiet ||
        Clock::now() > deadline)
      break;
    platform::sleepMilliseconds(1);
    platform::letPendingMessagesRun();
  }
}

void Player::endOfData() {
  gPlaying = kFalse;
  // The buffers that come back meanwhile belong to this sequence, which tears the device down
  // once all is played; their messages must not reset it halfway through the last buffers.
  gDraining = true;
  waitUntilPlayedOut();
  finishDrain();
}

void Player::finishDrain() {
  if (!gDraining) return;
  gDraining = false;
  // Cut short by a command, the device still holds buffers: it hands them back first, so that
  // it can be closed; after a full drain it holds none and this changes nothing.
  device().reset(gWaveOut);
  unprepareAll();
  StopPlayback();
  closeDevice();
  view_->showEnd();
  gPosition = gDataLength;
}

int16_t Player::StartPlayback() {
  if (gPlaying) return kTrue;
  shell::Form1& form = Form1();
  if (Brindle1().zq_DataRemaining() < 1 && form.Check4->value() == shell::CheckBox::kChecked)
    Brindle1().zq_FilePosition(0, 0);
  if (!speedAutoAdjusting()) {
    const double backspace = LenientNumber(form.Text15->text().toStdString());
    if (backspace > 0) RewindSeconds(RoundToInt32(backspace).value_or(0), -1, -1);
  }
  if (gIsWindowsNT && gWaveFormat.nSamplesPerSec < 3500) {
    gWaveFormat.nSamplesPerSec = 3500;
    gWaveFormat.nAvgBytesPerSec = static_cast<uint32_t>(gBytesPerFrame) * 3500;
  }
  UpdatePositionFromFile();
  if (log.gLogOn) logPlayStart();

  // A device of an earlier play that is still stopping is finished before a new one opens.
  ReleaseWaveDevice();
  gWaveResult = device().open(&gWaveOut, &gWaveFormat, gMainWindow);
  if (gWaveResult != MMSYSERR_NOERROR) {
    gWaveOut = 0;
    adjustSpeedAfterRefusedOpen();
    return kFalse;
  }
  log.WriteLog({"hWaveOut      : ", static_cast<int32_t>(gWaveOut)});
  setSpeedAutoAdjusting(false);
  gOpenRetries = 0;
  for (int i = 1; i <= gBufferCount; ++i) {
    WaveHeader& header = gWaveHeaders[static_cast<size_t>(i)];
    header.lpData = gBufferPointers[static_cast<size_t>(i)];
    header.dwBufferLength = static_cast<uint32_t>(gBufferSize);
    header.dwFlags = 0;
    header.dwLoops = 0;
    gWaveResult = device().prepareHeader(gWaveOut, &header);
    if (gWaveResult != MMSYSERR_NOERROR) {
      failPrepare();
      return kFalse;
    }
  }
  gPlaying = kTrue;
  writtenAudio_.clear();
  // Each primed message makes the window procedure fill and write its buffer.
  for (int i = 1; i <= gBufferCount; ++i) {
    platform::postWindowMessage(gMainWindow, platform::MM_WOM_DONE, 0,
                                reinterpret_cast<intptr_t>(&gWaveHeaders[static_cast<size_t>(i)]));
  }
  media.playbackChanged();
  return kTrue;
}

void Player::PlayerWindowProc(const platform::WindowMessage& message) {
  if (message.msg != platform::MM_WOM_DONE) return;
  // A message of a device that has since been closed concerns no buffer of ours any more.
  if (message.wParam != 0 && message.wParam != gWaveOut) return;
  if (gDraining) return;
  auto* header = reinterpret_cast<WaveHeader*>(message.lParam);

  const int32_t played = GetPlayedBytes();
  bool stalled = false;
  if (played == -1) {
    gPlaying = kFalse;
    stalled = true;
  } else if (played == gLastPlayedBytes) {
    stalled = true;
    gLastPlayedBytes = -1;
  } else {
    gLastPlayedBytes = played;
  }

  if (gPlaying) {
    const int32_t remaining = Brindle1().zq_DataRemaining();
    gWaveResult = Brindle1().zq_ReadVox(header->lpData, gBufferSize - gPitchOffset,
                                        static_cast<int16_t>(Form1().Slider1->value()));
    if (remaining < 1) {
      endOfData();
      return;
    }
    const int32_t decoded = 4 * gWaveResult;
    header->dwBufferLength = static_cast<uint32_t>(gPitchOffset + decoded);
    gWaveResult = device().write(gWaveOut, header);
    if (gWaveResult == MMSYSERR_NOERROR) writtenAudio_.add(header->dwBufferLength, decoded);
  } else if (stalled) {
    unprepareAll();
    StopPlayback();
    closeDevice();
  }
}

void Player::StopPlayback() {
  shell::Form1& form = Form1();
  gPlaying = kFalse;
  form.Command3->setEnabled(true);
  const int32_t played = GetPlayedBytes();
  device().reset(gWaveOut);
  gPlayPressed = kFalse;
  if (played > 0) {
    // Only what was decoded from the file moves the position: the pitch offset's bytes after
    // each buffer's decoded ones were played but never read from it.
    gPosition += writtenAudio_.decodedWithin(played);
    if (Brindle1().zq_DataRemaining() > 1)
      Brindle1().zq_FilePosition(static_cast<int32_t>(RoundHalfEven(gPosition / 4.0)), 0);
  }
  gPlayStarted = kFalse;
  RestoreAfterPlay();
  media.playbackChanged();
}

int32_t Player::GetPlayedBytes() {
  uint32_t bytes = 0;
  if (gWaveOut == 0 || device().getPositionBytes(gWaveOut, &bytes) != MMSYSERR_NOERROR) return -1;
  return static_cast<int32_t>(bytes);
}

void Player::ReleaseWaveDevice() {
  if (gWaveOut == 0) return;
  // A running ring is stopped first; the buffers it hands back then tear the device down.
  if (gPlaying) Form1().Command4->press();
  const auto deadline = std::chrono::steady_clock::now() + kTeardownWait;
  while (gWaveOut != 0 && std::chrono::steady_clock::now() < deadline) {
    platform::letPendingMessagesRun();
    if (gWaveOut != 0) platform::sleepMilliseconds(1);
  }
  if (gWaveOut == 0) return;
  device().reset(gWaveOut);
  unprepareAll();
  closeDevice();
}

}  // namespace tessaly
