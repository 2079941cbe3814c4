// Making a file ready to play: open it in the decoder control, take its wave format, size and
// allocate the buffer ring, and hook the main window for the device's messages.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "brindle_control.h"
#include "form1.h"
#include "format_time.h"
#include "number_text.h"
#include "player.h"
#include "program_info.h"
#include "recording_check.h"
#include "window_messages.h"

namespace tessaly {
namespace {

// What the control's wave header gives for any recording it can open: 16-bit mono PCM at the
// source rate.
WaveHeaderValues ControlPcmFormat(int16_t khz) {
  WaveHeaderValues format;
  format.FormatTag = 1;
  format.Channels = 1;
  format.SamplesPerSec = 1000 * khz;
  format.AvgBytesPerSec = 2 * format.SamplesPerSec;
  format.BlockAlign = 2;
  format.BitsPerSample = 16;
  return format;
}

}  // namespace

// The buffer size choice: "1x" to "4x" multiply a tenth of a second, "4k" to "16k" replace it.
int32_t Player::applyBufferSizeOption(int32_t tenth) const {
  auto& options = Form1().Option1;
  int32_t size = tenth;
  for (int i = 0; i <= options.ubound() - 3; ++i) {
    if (options(i).value()) {
      size *= i + 1;
      break;
    }
  }
  for (int i = options.ubound() - 2; i <= options.ubound(); ++i) {
    if (options(i).value()) {
      size = static_cast<int32_t>(LenientNumber(options(i).text().toStdString()) * 1024);
      break;
    }
  }
  return size;
}

void Player::OpenPlayerFile(const std::string& path) {
  finishDrain();
  shell::Form1& form = Form1();
  form.Text1(3).setText(QString::fromStdString(path));
  form.Timer2.setEnabled(false);
  if (gIsWindowsNT) form.Timer3.setEnabled(false);
  if (gPlaying) {
    form.Command4->press();
    platform::letPendingMessagesRun();
  }
  gPlayPressed = kFalse;
  gPosition = 0;
  form.Timer1.setEnabled(false);

  // A file that cannot be played is not handed to the control, which keeps the recording it has.
  const std::optional<std::string> refusal = RecordingRefusal(path);
  if (refusal) {
    services_.messageBoxes->show(QString::fromStdString(*refusal), kProgramTitle,
                                 platform::MB_OK | platform::MB_ICONEXCLAMATION);
  }
  const bool opened = !refusal && Brindle1().zq_OpenVox(form.Text1(3).text().toStdString()) == 0;
  form.Slider1->setVisible(true);
  form.Slider2->setVisible(true);
  form.Slider5->setVisible(true);
  form.Text2(1).setVisible(true);
  form.Label2(3).setText("Khz");
  // A refused file never reached the control, which still has the recording it had.
  if (!opened && !refusal) media.trackClosed();
  if (!opened) return;

  setSpeedAutoAdjusting(false);
  form.Command3->setEnabled(true);
  form.Command4->setEnabled(true);
  form.Command5(0).setEnabled(true);
  form.Command5(1).setEnabled(true);
  PreparePlayback();
  gBytesPerFrame = static_cast<int16_t>(RoundHalfEven(
      gWaveFormat.nSamplesPerSec == 0
          ? 0
          : static_cast<double>(gWaveFormat.nAvgBytesPerSec) / gWaveFormat.nSamplesPerSec));
  shell::runHandler(form.Slider3->onChange);
  // Keys pressed while nobody polled must not act at the first tick.
  if (gHotKeysOn) hotKeys.PrepareForPolling();
  if (gPedalCount != 0 || gHotKeysOn) {
    form.Timer2.setEnabled(true);
    if (gIsWindowsNT) form.Timer3.setEnabled(true);
  }
  form.Timer1.setEnabled(true);
  media.trackOpened(path);
}

int16_t Player::PreparePlayback() {
  shell::Form1& form = Form1();
  WaveHeaderValues header;
  int16_t result =
      Brindle1().zq_GetWaveHeader(form.Text1(3).text().trimmed().toStdString(), header);
  // A wave header holds the PCM length in 32 bits, so the control refuses one for a recording
  // above 512 MiB; it plays such a recording all the same, in the PCM it always delivers.
  const int64_t pcmLength = 4 * int64_t{Brindle1().zq_FileSz()};
  const bool tooLongForHeader = result != 0 && pcmLength > INT32_MAX;
  if (tooLongForHeader) {
    header = ControlPcmFormat(Brindle1().pmsrkhz());
    result = 0;
  }
  if (result != 0) return result;
  gWaveFormat.wFormatTag = static_cast<uint16_t>(header.FormatTag);
  gWaveFormat.nChannels = static_cast<uint16_t>(header.Channels);
  gWaveFormat.nSamplesPerSec = static_cast<uint32_t>(header.SamplesPerSec);
  gWaveFormat.nAvgBytesPerSec = static_cast<uint32_t>(header.AvgBytesPerSec);
  gWaveFormat.nBlockAlign = static_cast<uint16_t>(header.BlockAlign);
  gWaveFormat.wBitsPerSample = static_cast<uint16_t>(header.BitsPerSample);
  gWaveFormat.cbSize = static_cast<uint16_t>(header.CbSize);
  gDataLength = tooLongForHeader ? pcmLength : header.Size;

  // A tenth of a second of audio, aligned down to whole blocks.
  const auto tenth =
      static_cast<int32_t>(RoundHalfEven(static_cast<double>(gWaveFormat.nBlockAlign) *
                                         gWaveFormat.nChannels * gWaveFormat.nSamplesPerSec * 0.1));
  gBufferSize = tenth - (gWaveFormat.nBlockAlign != 0 ? tenth % gWaveFormat.nBlockAlign : 0);
  gBufferSize = applyBufferSizeOption(gBufferSize);
  if (gBufferSize > 24576) gBufferSize = 16384;

  const double queued =
      gWaveFormat.nAvgBytesPerSec == 0
          ? 0
          : static_cast<double>(gBufferCount) * gBufferSize * 4 / gWaveFormat.nAvgBytesPerSec;
  view_->showBufferTime(FormatTime(queued));
  AllocateWaveBuffers();
  if (gOldWindowProc == nullptr) HookPlayerWindow(&form);
  return result;
}

void Player::AllocateWaveBuffers() {
  // Memory a device still holds is never freed: finish any device first.
  ReleaseWaveDevice();
  for (int i = 1; i <= gBufferCount; ++i) {
    const auto index = static_cast<size_t>(i);
    gBufferMemory[index] = std::make_unique<char[]>(static_cast<size_t>(gBufferSize));
    gBufferPointers[index] = gBufferMemory[index].get();
  }
}

void Player::HookPlayerWindow(QObject* hwnd) {
  gMainWindow = hwnd;
  gOldWindowProc = platform::hookWindowProc(
      hwnd, [this](const platform::WindowMessage& message) { PlayerWindowProc(message); });
  gPlaying = kFalse;
}

void Player::UpdatePositionFromFile() {
  const int64_t offset = Brindle1().zq_FilePosition(0, 1);
  gPosition = offset >= 1 ? offset * 4 : 0;
}

}  // namespace tessaly
