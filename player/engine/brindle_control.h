// Brindle1, the decoder control on the main window: created by its class through the
// registration file (or the library beside the program) and called only by dispatch identifier.
// When the control could not be created, or a call fails, each method answers with the
// control's own failure value, so the player behaves as with a file that cannot be used.
#pragma once

#include <cstdint>
#include <string>

#include "brindle_client.h"

namespace tessaly {

struct WaveHeaderValues {
  int16_t FormatTag = 0;
  int16_t Channels = 0;
  int32_t SamplesPerSec = 0;
  int32_t AvgBytesPerSec = 0;
  int16_t BlockAlign = 0;
  int16_t BitsPerSample = 0;
  int16_t CbSize = 0;
  int32_t Size = 0;
  int16_t Offset = 0;
};

class BrindleControl {
 public:
  // Creates the control by its class; check created() and creationError().
  BrindleControl();
  // For tests and hosts that already hold the control's dispatch interface.
  explicit BrindleControl(brindle::client::Dispatcher dispatcher);

  bool created() const { return static_cast<bool>(dispatcher_); }
  const std::string& creationError() const { return creationError_; }
  const std::string& libraryPath() const { return libraryPath_; }

  int16_t pmsrkhz() const;
  void setPmsrkhz(int16_t value);
  int16_t minhigh() const;
  void setMinhigh(int16_t value);
  int16_t minlow() const;
  void setMinlow(int16_t value);

  int16_t zq_Brindle(const std::string& voxFileIn, const std::string& wavFileOut);
  int16_t zq_GetWaveHeader(const std::string& voxFileIn, WaveHeaderValues& values);
  int16_t zq_OpenVox(const std::string& voxFileIn);
  int16_t zq_CloseVox();
  int16_t zq_ReadVox(void* buffer, int32_t bufferSize, int16_t volume);
  int32_t zq_DataRemaining();
  int32_t zq_FilePosition(int32_t offset, int16_t origin);
  int32_t zq_FileSz();
  std::string Version();
  // Shows the control's about dialog through its host site; without a site it shows nothing.
  void AboutBox();

  // The site through which the control asks its host for dialogs; null takes it away. The
  // control keeps its own reference. False when the control cannot be given one.
  bool setHostSite(brindle::abi::IHostSite* site);

 private:
  int16_t getI2(brindle::abi::DispId property) const;
  void putI2(brindle::abi::DispId property, int16_t value);

  brindle::client::Ref<brindle::abi::IObject> object_;
  brindle::client::Dispatcher dispatcher_;
  std::string creationError_;
  std::string libraryPath_;
};

}  // namespace tessaly
