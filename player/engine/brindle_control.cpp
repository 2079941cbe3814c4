/*
 * Turns every property and method of the decoder control into a dispatch call by identifier and
 * turns the reply into a typed value. A failed reply becomes a fallback: 0 for property reads,
 * CloseVox and ReadVox, the open-failure code for the calls that open a file, and the no-file code
 * for the position and size queries. The default constructor creates the instance and records its
 * library path and any creation error. The second takes an existing dispatcher and keeps no object
 * or error.
 */
#include "brindle_control.h"

#include <utility>

#include "brindle_codes.h"

namespace tessaly {

namespace abi = brindle::abi;
namespace dispid = brindle::abi::dispid;
using brindle::kNoFileOpen;
using brindle::kOpenFailed;
using brindle::client::Arg;
using brindle::client::Reply;

namespace {

// A failed reply is never read for its value; the caller's fallback stands in for it.
int16_t I2Or(const Reply& reply, int16_t failure) {
  return reply.ok() ? reply.i2() : failure;
}
int32_t I4Or(const Reply& reply, int32_t failure) {
  return reply.ok() ? reply.i4() : failure;
}

}  // namespace

BrindleControl::BrindleControl() {
  brindle::client::Created created = brindle::client::CreateInstance(abi::kClsidBrindle);
  object_ = std::move(created.object);
  dispatcher_ = brindle::client::Dispatcher(object_.query<abi::IDispatch>());
  creationError_ = created.error;
  libraryPath_ = created.libraryPath;
  // An object that was created but answers no dispatch query still leaves created() false; this
  // replaces the creation's error text with the reason.
  if (object_ && !dispatcher_) creationError_ = "the control has no dispatch interface";
}

BrindleControl::BrindleControl(brindle::client::Dispatcher dispatcher)
    : dispatcher_(std::move(dispatcher)) {}

int16_t BrindleControl::getI2(abi::DispId property) const {
  // A failed read gives 0, so with no control pmsrkhz() is 0. Slider3_Change then computes 0*1000
  // + 100*5 = 500 for a slider at 5 and raises it to its minimum of 1000.
  return I2Or(dispatcher_.get(property), 0);
}

void BrindleControl::putI2(abi::DispId property, int16_t value) {
  // The reply is discarded, so a failed write goes unnoticed.
  dispatcher_.put(property, Arg(value));
}

int16_t BrindleControl::pmsrkhz() const {
  return getI2(dispid::kPmsrkhz);
}
void BrindleControl::setPmsrkhz(int16_t value) {
  putI2(dispid::kPmsrkhz, value);
}
int16_t BrindleControl::minhigh() const {
  return getI2(dispid::kMinhigh);
}
void BrindleControl::setMinhigh(int16_t value) {
  putI2(dispid::kMinhigh, value);
}
int16_t BrindleControl::minlow() const {
  return getI2(dispid::kMinlow);
}
void BrindleControl::setMinlow(int16_t value) {
  putI2(dispid::kMinlow, value);
}

int16_t BrindleControl::zq_Brindle(const std::string& voxFileIn, const std::string& wavFileOut) {
  return I2Or(dispatcher_.call(dispid::kZqBrindle, {voxFileIn, wavFileOut}), kOpenFailed);
}

int16_t BrindleControl::zq_GetWaveHeader(const std::string& voxFileIn, WaveHeaderValues& v) {
  // The fields are passed by address for the control to fill; WaveHeaderValues starts each one at
  // 0.
  return I2Or(
      dispatcher_.call(dispid::kZqGetWaveHeader,
                       {voxFileIn, &v.FormatTag, &v.Channels, &v.SamplesPerSec, &v.AvgBytesPerSec,
                        &v.BlockAlign, &v.BitsPerSample, &v.CbSize, &v.Size, &v.Offset}),
      kOpenFailed);
}

int16_t BrindleControl::zq_OpenVox(const std::string& voxFileIn) {
  return I2Or(dispatcher_.call(dispid::kZqOpenVox, {voxFileIn}), kOpenFailed);
}

int16_t BrindleControl::zq_CloseVox() {
  return I2Or(dispatcher_.call(dispid::kZqCloseVox), 0);
}

int16_t BrindleControl::zq_ReadVox(void* buffer, int32_t bufferSize, int16_t volume) {
  // The window procedure multiplies the returned count by 4 to get decoded bytes, so a failure (0)
  // writes only the pitch offset's bytes.
  return I2Or(dispatcher_.call(dispid::kZqReadVox, {Arg::Address(buffer), bufferSize, volume}), 0);
}

int32_t BrindleControl::zq_DataRemaining() {
  return I4Or(dispatcher_.call(dispid::kZqDataRemaining), kNoFileOpen);
}

int32_t BrindleControl::zq_FilePosition(int32_t offset, int16_t origin) {
  return I4Or(dispatcher_.call(dispid::kZqFilePosition, {offset, origin}), kNoFileOpen);
}

int32_t BrindleControl::zq_FileSz() {
  return I4Or(dispatcher_.call(dispid::kZqFileSz), kNoFileOpen);
}

std::string BrindleControl::Version() {
  return dispatcher_.call(dispid::kVersion).text();
}

void BrindleControl::AboutBox() {
  dispatcher_.call(dispid::kAboutBox);
}

bool BrindleControl::setHostSite(abi::IHostSite* site) {
  // Without a dispatcher there is no interface to query for the placement interface.
  if (!dispatcher_) return false;
  void* control = nullptr;
  if (!abi::Succeeded(dispatcher_.get()->queryInterface(abi::IControl::kIid, &control)))
    return false;
  // adopt takes the reference the query added, so it is released when this function returns.
  const auto placed =
      brindle::client::Ref<abi::IControl>::adopt(static_cast<abi::IControl*>(control));
  return abi::Succeeded(placed->setHostSite(site));
}

}  // namespace tessaly
