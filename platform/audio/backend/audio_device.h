#pragma once
// The sound card: SDL's default output device in float32 stereo, fed by the
// software mixer from SDL's audio thread. No device, a device that will not
// open, or SDL's "dummy" driver all mean silence with one info line, never a
// failure. SDL's "disk" driver (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=path)
// writes what would have been heard to a file, raw float32 stereo.
#include <atomic>
#include <cstdint>
#include <string>

namespace engine {

class AudioDevice {
 public:
  static constexpr int kPreferredRate = 48000;
  static constexpr int kPreferredFrames = 1024;

  AudioDevice() = default;
  ~AudioDevice() { Close(); }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the device and starts playback; false means the game stays silent.
  // The mixer is told the rate the device gave.
  bool Open();
  void Close();

  bool isOpen() const { return device_ != 0; }
  int sampleRate() const { return rate_; }
  // The SDL driver in use ("pulseaudio", "alsa", "disk", ...); empty when closed.
  const std::string& driver() const { return driver_; }
  // Frames handed to the device since it opened (any thread).
  uint64_t framesRendered() const { return framesRendered_.load(std::memory_order_relaxed); }

 private:
  static void Callback(void* userdata, unsigned char* stream, int bytes);

  unsigned device_ = 0;
  bool subsystem_ = false;
  int rate_ = 0;
  std::string driver_;
  std::atomic<uint64_t> framesRendered_{0};
};

}  // namespace engine
