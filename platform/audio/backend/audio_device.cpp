/*
 * Opens SDL's audio output and lets SDL's callback pull blocks from the shared mixer. Open undoes
 * a partial setup through Close, which checks what was acquired and can therefore run at any
 * stage. Of this object, the callback touches only the atomic frame counter.
 */
#include "platform/audio/backend/audio_device.h"

#include <SDL.h>

#include <cstring>

#include "platform/audio/mixer.h"
#include "platform/core/log.h"

namespace engine {

void AudioDevice::Callback(void* userdata, Uint8* stream, int bytes) {
  // A stereo frame is two floats, 8 bytes, so a block of 8192 bytes holds 1024 frames.
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  Mixer::Get().Render(reinterpret_cast<float*>(stream), frames);
  static_cast<AudioDevice*>(userdata)->framesRendered_.fetch_add(static_cast<uint64_t>(frames),
                                                                 std::memory_order_relaxed);
  // A block that is not whole frames (never seen in practice) ends in silence.
  const int used = frames * static_cast<int>(2 * sizeof(float));
  if (used < bytes) std::memset(stream + used, 0, static_cast<size_t>(bytes - used));
}

bool AudioDevice::Open() {
  if (isOpen()) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::Log(std::string("Audio: no audio device (") + SDL_GetError() + "); the game is silent");
    return false;
  }
  // Recorded before the later steps can fail, so that Close gives the subsystem back on those
  // paths.
  subsystem_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0) {
    Debug::Log("Audio: no audio device (dummy driver); the game is silent");
    Close();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kPreferredRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kPreferredFrames;
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  // No callback is running yet, so the count starts from zero without losing a block.
  framesRendered_ = 0;
  SDL_AudioSpec got{};
  // Only the rate may differ: the mixer renders at any rate, while SDL
  // converts format and channel count for us.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (id == 0) {
    Debug::Log(std::string("Audio: cannot open the audio device (") + SDL_GetError() + "); the game is silent");
    Close();
    return false;
  }
  device_ = id;
  driver_ = driver;
  rate_ = got.freq;
  Mixer::Get().SetSampleRate(rate_);
  // SDL opens a device paused. Playback starts last, so the first block is already rendered at the
  // device's actual rate.
  SDL_PauseAudioDevice(id, 0);
  return true;
}

void AudioDevice::Close() {
  if (device_ != 0) {
    // Once this returns SDL makes no more callbacks, so the object they point to may be destroyed.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
  rate_ = 0;
  driver_.clear();
}

}  // namespace engine
