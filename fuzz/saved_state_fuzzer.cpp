// Loading the control's saved state from any bytes: the 26-byte stream, shorter ones (missing
// values take their defaults), longer ones, and streams no control wrote. A refused stream
// changes nothing; an accepted one saves back as loaded, and the reader and the converter then
// run on whatever values it held.
#include <cstdint>
#include <cstring>
#include <string>

#include "brindle_abi.h"
#include "brindle_client.h"
#include "fuzz_check.h"
#include "new_control.h"
#include "scratch_folder.h"

namespace {

namespace abi = brindle::abi;
namespace dispid = abi::dispid;
namespace client = brindle::client;

constexpr uint32_t kStateSize = 26;
// Where each property sits in the stream, with its default, in the order of the stream.
constexpr struct {
  abi::DispId id;
  uint32_t offset;
  int16_t fallback;
} kProperties[] = {{dispid::kPmsrkhz, 16, 6},
                   {dispid::kMinlow, 18, 0},
                   {dispid::kMinhigh, 20, 0},
                   {dispid::kMaxbitlevel, 22, 4},
                   {dispid::kSlower, 24, 0}};

int16_t Int16At(const uint8_t* bytes, uint32_t offset) {
  return static_cast<int16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// Decodes a little with the loaded values, through the reader and the converter.
void UseProperties(const client::Dispatcher& control) {
  const std::string voice = brindle::fuzz::ScratchPath("in.vox");
  control.call(dispid::kZqOpenVox, {voice});
  uint8_t buffer[4096];
  control.call(dispid::kZqReadVox,
               {client::Arg::Address(buffer), int32_t{sizeof buffer}, int16_t{32}});
  control.call(dispid::kZqBrindle, {voice, brindle::fuzz::ScratchPath("out.wav")});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool voiceWritten = [] {
    std::string voice;
    for (int i = 0; i < 2048; ++i) voice += static_cast<char>(i * 37 + (i >> 3));
    brindle::fuzz::WriteScratchFile(brindle::fuzz::ScratchPath("in.vox"), voice);
    return true;
  }();
  (void)voiceWritten;

  abi::IDispatch* raw = brindle::fuzz::NewControl();
  {
    raw->addRef();
    const client::Dispatcher control(client::Ref<abi::IDispatch>::adopt(raw));
    void* persist = nullptr;
    FUZZ_CHECK(raw->queryInterface(abi::IPersistState::kIid, &persist) == abi::kOk);
    auto* state = static_cast<abi::IPersistState*>(persist);
    const uint32_t length = static_cast<uint32_t>(size);
    const abi::Result loaded = state->load(data, length);

    uint8_t saved[kStateSize] = {};
    uint32_t written = 0;
    FUZZ_CHECK(state->save(saved, sizeof saved, &written, true) == abi::kOk);
    FUZZ_CHECK(written == kStateSize);
    for (const auto& property : kProperties) {
      const int16_t expected = abi::Succeeded(loaded) && length >= property.offset + 2
                                   ? Int16At(data, property.offset)
                                   : property.fallback;
      FUZZ_CHECK(control.get(property.id).i2() == expected);
      FUZZ_CHECK(Int16At(saved, property.offset) == expected);
    }
    // The extent saves back as loaded.
    if (abi::Succeeded(loaded) && length >= 12)
      FUZZ_CHECK(std::memcmp(saved + 4, data + 4, 8) == 0);
    UseProperties(control);
    state->release();
  }
  brindle::fuzz::ReleaseLastReference(raw);
  return 0;
}
