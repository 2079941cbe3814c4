// The reader and converter methods reached through invoke, with their argument and result
// types, and the one decoder state that every control in a process shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "control_library.h"

namespace brindle::testing {
namespace {

namespace dispid = abi::dispid;
using abi::VariantType;
using client::Arg;
using client::Dispatcher;

// Three bytes whose samples at volume 16 from the reset state are known.
const std::vector<uint8_t> kThreeBytes = {0x17, 0x80, 0x7F};
// Two samples per byte, six in all.
const std::vector<int16_t> kThreeBytesSamples = {64, 544, 480, 528, 1360, -432};

// The length passed is the buffer's size in bytes, four per vox byte. The I2 reply counts vox
// bytes consumed, so the buffer is cut to twice that. A negative reply, such as -2 while closed,
// leaves it empty.
std::vector<int16_t> ReadAll(const Dispatcher& control, int32_t voxBytes, int16_t volume = 16) {
  std::vector<int16_t> samples(2 * static_cast<size_t>(voxBytes));
  const client::Reply reply =
      control.call(dispid::kZqReadVox, {Arg::Address(samples.data()), 4 * voxBytes, volume});
  EXPECT_EQ(reply.value().type, VariantType::kI2);
  samples.resize(2 * static_cast<size_t>(std::max<int16_t>(reply.i2(), 0)));
  return samples;
}

TEST(BrindleStreamMethods, OpenReadSeekAndCloseWithTheirResultTypes) {
  TempFolder folder;
  const std::string path = folder.file("three.vox");
  WriteBytes(path, kThreeBytes);
  const Dispatcher control = NewControl();
  // Checks that the member returns a VT I4 and names the member when it does not.
  const auto i4 = [&](abi::DispId id, std::initializer_list<Arg> args = {}) {
    const client::Reply reply = control.call(id, args);
    EXPECT_EQ(reply.value().type, VariantType::kI4) << "member " << id;
    return reply.i4();
  };

  // A missing file gives -1, and opening a real file afterwards still succeeds with 0.
  EXPECT_EQ(control.call(dispid::kZqOpenVox, {folder.file("missing.vox")}).i2(), -1);
  const client::Reply opened = control.call(dispid::kZqOpenVox, {path});
  EXPECT_EQ(opened.value().type, VariantType::kI2);
  EXPECT_EQ(opened.i2(), 0);
  EXPECT_EQ(i4(dispid::kZqFileSz), 3);
  EXPECT_EQ(i4(dispid::kZqDataRemaining), 3);

  // The buffer address travels pointer-sized and the samples land exactly there.
  std::vector<int16_t> buffer(8, 0x5555);
  // Offset by one with 0x5555 on each side: 12 bytes admit 6 samples for the 3 vox bytes, and the
  // sentinels at 0 and 7 show nothing lands outside them.
  const client::Reply read =
      control.call(dispid::kZqReadVox, {Arg::Address(buffer.data() + 1), int32_t{12}, int16_t{16}});
  EXPECT_EQ(read.i2(), 3);
  EXPECT_EQ(std::vector<int16_t>(buffer.begin() + 1, buffer.begin() + 7), kThreeBytesSamples);
  EXPECT_EQ(buffer[0], 0x5555);
  EXPECT_EQ(buffer[7], 0x5555);

  // Offset 0 from origin 1 reports the current position, 3 after the full read, and a further read
  // then yields nothing.
  EXPECT_EQ(i4(dispid::kZqFilePosition, {int32_t{0}, int16_t{1}}), 3);
  EXPECT_EQ(ReadAll(control, 3).size(), 0u);
  // Offset -1 from origin 0 is refused with -3, while offset 1 lands at position 1 and leaves 2 of
  // the 3 bytes.
  EXPECT_EQ(i4(dispid::kZqFilePosition, {int32_t{-1}, int16_t{0}}), -3);
  EXPECT_EQ(i4(dispid::kZqFilePosition, {int32_t{1}, int16_t{0}}), 1);
  EXPECT_EQ(i4(dispid::kZqDataRemaining), 2);

  // Closing twice returns 0 both times. Once closed, reads and the position, size and remaining
  // queries all return -2.
  EXPECT_EQ(control.call(dispid::kZqCloseVox).i2(), 0);
  EXPECT_EQ(control.call(dispid::kZqCloseVox).i2(), 0);
  EXPECT_EQ(ReadAll(control, 3).size(), 0u);
  EXPECT_EQ(control.call(dispid::kZqReadVox, {Arg::Address(buffer.data()), 12, int16_t{16}}).i2(),
            -2);
  EXPECT_EQ(i4(dispid::kZqDataRemaining), -2);
  EXPECT_EQ(i4(dispid::kZqFilePosition, {int32_t{0}, int16_t{1}}), -2);
  EXPECT_EQ(i4(dispid::kZqFileSz), -2);
}

// With no file open, the null buffer goes unused and the call returns -2. With a file open, it
// fails with kPointer and consumes nothing, so the position stays 0.
TEST(BrindleStreamMethods, NullAddressIsHarmlessWithoutAFileAndRefusedWithOne) {
  TempFolder folder;
  WriteBytes(folder.file("three.vox"), kThreeBytes);
  const Dispatcher control = NewControl();
  const auto readIntoNull = [&] {
    return control.call(dispid::kZqReadVox, {Arg::Address(nullptr), int32_t{12}, int16_t{16}});
  };
  const client::Reply closed = readIntoNull();
  EXPECT_TRUE(closed.ok());
  EXPECT_EQ(closed.i2(), -2);

  ASSERT_EQ(control.call(dispid::kZqOpenVox, {folder.file("three.vox")}).i2(), 0);
  const client::Reply open = readIntoNull();
  EXPECT_EQ(open.status(), abi::kPointer);
  EXPECT_EQ(control.call(dispid::kZqFilePosition, {int32_t{0}, int16_t{1}}).i4(), 0);
}

TEST(BrindleStreamMethods, PropertiesTakeEffectAtTheNextRead) {
  TempFolder folder;
  const std::string path = folder.file("two.vox");
  WriteBytes(path, {0x17, 0x80});
  const Dispatcher control = NewControl();
  ASSERT_EQ(control.call(dispid::kZqOpenVox, {path}).i2(), 0);
  ASSERT_TRUE(control.put(dispid::kSlower, int16_t{2}).ok());
  // Slower 2 puts the mean of the second product and the first sample between them: (544 + 64) / 2
  // = 304 and (528 + 480) / 2 = 504.
  EXPECT_EQ(ReadAll(control, 2), (std::vector<int16_t>{64, 304, 544, 480}));
  control.call(dispid::kZqCloseVox);
}

TEST(BrindleStreamMethods, ConvertsAndReportsTheWaveHeader) {
  TempFolder folder;
  const std::string source = folder.file("three.vox");
  WriteBytes(source, kThreeBytes);
  const Dispatcher control = NewControl();

  const client::Reply converted = control.call(dispid::kZqBrindle, {source, folder.file("o.wav")});
  EXPECT_EQ(converted.value().type, VariantType::kI2);
  EXPECT_EQ(converted.i2(), 0);
  const std::vector<uint8_t> wav = ReadBytes(folder.file("o.wav"));
  // A 44-byte header and 12 bytes of data: three vox bytes give six 16-bit samples, starting at
  // offset 44.
  ASSERT_EQ(wav.size(), 56u);
  std::vector<int16_t> samples(6);
  std::memcpy(samples.data(), wav.data() + 44, 12);
  EXPECT_EQ(samples, kThreeBytesSamples);
  EXPECT_EQ(
      control.call(dispid::kZqBrindle, {folder.file("missing.vox"), folder.file("x.wav")}).i2(),
      -1);
  // An output in a missing folder gives -2, distinct from the -1 of a missing source.
  EXPECT_EQ(control.call(dispid::kZqBrindle, {source, folder.file("no/such/folder.wav")}).i2(), -2);

  ASSERT_TRUE(control.put(dispid::kPmsrkhz, int16_t{8}).ok());
  // Every output starts at -7 so a failed call can be seen to leave them unwritten.
  int16_t formatTag = -7, channels = -7, blockAlign = -7, bits = -7, cbSize = -7, offset = -7;
  int32_t samplesPerSec = -7, avgBytesPerSec = -7, size = -7;
  const auto header = [&](const std::string& path) {
    return control.call(dispid::kZqGetWaveHeader,
                        {path, &formatTag, &channels, &samplesPerSec, &avgBytesPerSec, &blockAlign,
                         &bits, &cbSize, &size, &offset});
  };
  EXPECT_EQ(header(folder.file("missing.vox")).i2(), -1);
  EXPECT_EQ(samplesPerSec, -7);
  EXPECT_EQ(offset, -7);
  const client::Reply filled = header(source);
  EXPECT_EQ(filled.value().type, VariantType::kI2);
  EXPECT_EQ(filled.i2(), 0);
  // With kPmsrkhz at 8 the rate is 8000. The 16000 bytes per second follow from the 2-byte block,
  // and size 12 with offset 44 matches the converted file.
  EXPECT_EQ(std::vector<int32_t>({formatTag, channels, samplesPerSec, avgBytesPerSec, blockAlign,
                                  bits, cbSize, size, offset}),
            std::vector<int32_t>({1, 1, 8000, 16000, 2, 16, 0, 12, 44}));
}

TEST(BrindleStreamMethods, ControlsInOneProcessShareTheDecoderState) {
  TempFolder folder;
  const std::vector<uint8_t> bytes = {0x17, 0x80, 0x7F, 0x3C, 0xA5};
  const std::string once = folder.file("once.vox");
  const std::string twice = folder.file("twice.vox");
  WriteBytes(once, bytes);
  // The same five bytes twice, so the last five decode from the state the first five leave.
  std::vector<uint8_t> doubled = bytes;
  doubled.insert(doubled.end(), bytes.begin(), bytes.end());
  WriteBytes(twice, doubled);

  // One control alone: a file starts from the reset state, and continues where it stopped.
  std::vector<int16_t> fresh, continued;
  {
    const Dispatcher alone = NewControl();
    alone.call(dispid::kZqOpenVox, {once});
    fresh = ReadAll(alone, 5);
    alone.call(dispid::kZqOpenVox, {twice});
    continued = ReadAll(alone, 10);
    // Drops the 10 samples of the first copy, leaving the second copy decoded from carried-over
    // state.
    continued.erase(continued.begin(), continued.begin() + 10);
    alone.call(dispid::kZqCloseVox);
  }
  // Without a difference the later checks could not tell a reset state from a continued one.
  ASSERT_NE(fresh, continued);

  const Dispatcher first = NewControl();
  const Dispatcher second = NewControl();
  first.call(dispid::kZqOpenVox, {once});
  EXPECT_EQ(ReadAll(first, 5), fresh);
  // Opening with nothing open resets nothing: the second starts where the first left off.
  second.call(dispid::kZqOpenVox, {once});
  EXPECT_EQ(ReadAll(second, 5), continued);
  // Closing either resets the state for both.
  first.call(dispid::kZqCloseVox);
  // Rewinds to offset 0 from origin 0, so the same five bytes decode again, now from the state
  // reset by first's close.
  second.call(dispid::kZqFilePosition, {int32_t{0}, int16_t{0}});
  EXPECT_EQ(ReadAll(second, 5), fresh);
  // Rewinds again, leaving the state continued, so only the third control's destruction can make
  // the next read fresh.
  second.call(dispid::kZqFilePosition, {int32_t{0}, int16_t{0}});
  {
    // So does destroying one.
    const Dispatcher third = NewControl();
    third.call(dispid::kZqOpenVox, {once});
  }
  EXPECT_EQ(ReadAll(second, 5), fresh);
  second.call(dispid::kZqCloseVox);
}

}  // namespace
}  // namespace brindle::testing
