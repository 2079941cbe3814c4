#include "sound_card.h"

#include <filesystem>
#include <thread>

namespace e2e {
namespace {

// The disk driver writes a buffer at least every few tenths of a second while its device is open.
constexpr Milliseconds kStillFor{1000};

}  // namespace

uintmax_t SoundCardBytes(const std::string& soundCard) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(soundCard, error);
  return error ? 0 : size;
}

bool WaitForSilence(const std::string& soundCard, Milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  uintmax_t size = SoundCardBytes(soundCard);
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kStillFor);
    const uintmax_t now = SoundCardBytes(soundCard);
    if (now == size) return true;
    size = now;
  }
  return false;
}

}  // namespace e2e
