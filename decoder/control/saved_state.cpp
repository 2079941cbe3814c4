#include "saved_state.h"

#include <type_traits>

namespace brindle::control {
namespace {

// The order in which the properties are exchanged, shared by saving and loading.
constexpr int16_t BrindleProperties::*kPersistedProperties[] = {
    &BrindleProperties::pmsrkhz, &BrindleProperties::minlow, &BrindleProperties::minhigh,
    &BrindleProperties::maxbitlevel, &BrindleProperties::slower};

constexpr uint32_t kVersion =
    static_cast<uint32_t>(abi::kBrindleVersionMajor) << 16 | abi::kBrindleVersionMinor;
constexpr uint32_t kNoStockProperties = 0;

class Writer {
 public:
  explicit Writer(uint8_t* out) : out_(out) {}
  template <class T>
  void put(T value) {
    const auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (size_t i = 0; i < sizeof(T); ++i) *out_++ = static_cast<uint8_t>(bits >> (8 * i));
  }

 private:
  uint8_t* out_;
};

// Reads values in order until the data runs out; a value cut short counts as missing, and so
// does every value after it.
class Reader {
 public:
  Reader(const uint8_t* data, uint32_t size) : data_(data), left_(size) {}
  template <class T>
  bool get(T& value) {
    if (left_ < sizeof(T)) {
      left_ = 0;
      return false;
    }
    std::make_unsigned_t<T> bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
      bits = static_cast<decltype(bits)>(bits | std::make_unsigned_t<T>{data_[i]} << (8 * i));
    value = static_cast<T>(bits);
    data_ += sizeof(T);
    left_ -= static_cast<uint32_t>(sizeof(T));
    return true;
  }

 private:
  const uint8_t* data_;
  uint32_t left_;
};

}  // namespace

void SaveControlState(const ControlState& state, uint8_t (&out)[kSavedStateSize]) {
  Writer writer(out);
  writer.put(kVersion);
  writer.put(state.width);
  writer.put(state.height);
  writer.put(kNoStockProperties);
  for (auto field : kPersistedProperties) writer.put(state.properties.*field);
}

abi::Result LoadControlState(const uint8_t* data, uint32_t size, ControlState& state) {
  Reader reader(data, size);
  ControlState loaded;
  uint32_t version = 0;
  reader.get(version);  // every version so far has this layout
  int32_t width = 0, height = 0;
  if (reader.get(width) && reader.get(height)) {
    loaded.width = width;
    loaded.height = height;
  }
  uint32_t stockMask = kNoStockProperties;
  if (reader.get(stockMask) && stockMask != kNoStockProperties) return abi::kInvalidData;
  for (auto field : kPersistedProperties) reader.get(loaded.properties.*field);
  state = loaded;
  return abi::kOk;
}

}  // namespace brindle::control
