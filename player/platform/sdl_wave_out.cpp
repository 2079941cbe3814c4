#include "sdl_wave_out.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace tessaly::platform {
namespace {

void fillFromQueue(void* userdata, Uint8* stream, int length) {
  const auto size = static_cast<std::size_t>(length);
  const std::size_t copied = static_cast<WaveBufferQueue*>(userdata)->render(stream, size);
  std::memset(stream + copied, 0, size - copied);  // S16 silence while nothing is queued
}

}  // namespace

std::uint16_t callbackFrames(std::uint32_t rate) {
  return static_cast<std::uint16_t>(std::bit_floor(std::clamp(rate / 32, 64u, 4096u)));
}

SdlWaveOut::~SdlWaveOut() {
  abandonAll();
}

MmResult SdlWaveOut::startDevice(WaveOutHandle handle, const WaveFormatEx& format,
                                 WaveBufferQueue& queue) {
  auto audio = std::make_unique<SdlSubsystem>(SDL_INIT_AUDIO);
  if (!audio->started()) return fail(MMSYSERR_NODRIVER, audio->error());

  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(format.nSamplesPerSec);
  wanted.format = AUDIO_S16LSB;
  wanted.channels = 1;
  wanted.samples = callbackFrames(format.nSamplesPerSec);
  wanted.callback = fillFromQueue;
  wanted.userdata = &queue;
  // No changes allowed: SDL converts to whatever the sound card takes, so the callback always
  // sees the caller's own samples and its byte counts are the caller's bytes.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (id == 0) return fail(MMSYSERR_ALLOCATED, QString::fromUtf8(SDL_GetError()));
  SDL_PauseAudioDevice(id, 0);
  sdlDevices_.emplace(handle, Device{std::move(audio), id});
  return MMSYSERR_NOERROR;
}

void SdlWaveOut::stopDevice(WaveOutHandle handle) {
  const auto found = sdlDevices_.find(handle);
  if (found == sdlDevices_.end()) return;
  // Waits for a callback in progress to end, so the queue may go once this returns. The
  // callback only ever waits for the queue's lock, which the GUI thread never holds across an
  // SDL call, so this cannot deadlock.
  SDL_CloseAudioDevice(found->second.id);
  sdlDevices_.erase(found);
}

}  // namespace tessaly::platform
