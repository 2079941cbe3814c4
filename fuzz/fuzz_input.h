// Turns a fuzzer's bytes into the values a target needs. Once the bytes run out every value is
// zero and every byte string empty, so any input, however short, drives a whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace brindle::fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), left_(size) {}

  bool empty() const { return left_ == 0; }

  template <class T>
  T take() {
    static_assert(std::is_integral_v<T>);
    std::make_unsigned_t<T> bits = 0;
    const size_t count = left_ < sizeof(T) ? left_ : sizeof(T);
    std::memcpy(&bits, data_, count);
    consume(count);
    return static_cast<T>(bits);
  }

  // A value in 0..count-1 (count > 0).
  size_t pick(size_t count) { return take<uint8_t>() % count; }

  // Up to `most` bytes, as many as the next byte asks for.
  std::string takeBytes(size_t most) {
    size_t count = take<uint8_t>() % (most + 1);
    if (count > left_) count = left_;
    std::string bytes(reinterpret_cast<const char*>(data_), count);
    consume(count);
    return bytes;
  }

  std::string rest() {
    std::string bytes(reinterpret_cast<const char*>(data_), left_);
    consume(left_);
    return bytes;
  }

 private:
  void consume(size_t count) {
    data_ += count;
    left_ -= count;
  }

  const uint8_t* data_;
  size_t left_;
};

}  // namespace brindle::fuzz
