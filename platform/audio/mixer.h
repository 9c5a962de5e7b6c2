#pragma once
// The software mixer: every playing voice summed into interleaved stereo float
// at the output rate, through the gains of its mixer group, then limited.
//
// Threads: AudioSource and AudioMixer call in from the main thread; the audio
// device's callback thread calls Render(). One mutex guards the voice table and
// the bus gains, and Render holds it for one block (a few microseconds), so a
// change made on the main thread is heard from the next block on. Voices live
// in mixer-owned memory with their own copy of every parameter, and the clip
// and group they use are kept alive by the voice itself and released only on
// the main thread: the audio thread never reads a component and never frees or
// allocates memory.
//
// Tests render on demand with Render() and may count voices started per clip.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/limiter.h"
#include "platform/audio/voice.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

struct VoiceHandle {
  int index = -1;
  uint32_t generation = 0;
  bool valid() const { return index >= 0; }
};

class Mixer {
 public:
  static constexpr int kDefaultSampleRate = 48000;
  static constexpr int kMinSampleRate = 8000;
  static constexpr int kMaxSampleRate = 192000;
  static constexpr int kMaxVoices = 64;
  static constexpr int kMaxBuses = 128;

  // The process-wide mixer. It is never destroyed, so sources and mixers torn
  // down at exit can still reach it.
  static Mixer& Get();

  // Device side. The device sets the rate it opened with (clamped to
  // [kMinSampleRate, kMaxSampleRate]); Render fills `frames` stereo frames
  // (2 * frames floats), always, silence included. Callable from any thread.
  void SetSampleRate(int rate);
  int sampleRate() const;
  void Render(float* interleaved, int frames);
  // Moves every voice on by `frames` as Render would, mixing nothing: with no
  // device open, sounds still end and one-shots do not pile up.
  void Skip(int frames);

  // Voices, main thread. `owner` is the instance id of the source; all of an
  // owner's voices share its params. When every voice is busy the oldest
  // one-shot (else the oldest voice that does not loop) is cut for the new one;
  // with only loops playing the start is refused (invalid handle).
  VoiceHandle Start(uint64_t owner, std::shared_ptr<const AudioClip> clip, std::shared_ptr<AudioMixerGroup> group,
                    const VoiceParams& params, float volumeScale, bool oneShot, double startSeconds = 0);
  void Apply(uint64_t owner, const VoiceParams& params, const std::shared_ptr<AudioMixerGroup>& group);
  void Stop(VoiceHandle voice);
  void StopOwner(uint64_t owner);
  bool IsPlaying(VoiceHandle voice) const;   // started and not yet ended or stopped
  double Position(VoiceHandle voice) const;  // seconds into the clip; 0 if not playing
  void Seek(VoiceHandle voice, double seconds);
  int ActiveVoices() const;
  int ActiveVoices(uint64_t owner) const;
  // What the owner's playing voices were last told (they share it); empty
  // when none plays.
  std::optional<VoiceParams> ParamsOf(uint64_t owner) const;

  // Buses: one per mixer group, each a linear gain applied at render time.
  int AcquireBus();  // -1 when all are taken (the group then plays at unity gain)
  void ReleaseBus(int bus);
  void SetBusGain(int bus, float linear);

  // Holds every voice where it is and renders silence until resumed (the
  // game's sound stops while something covers it, as a phone's background does).
  void SetPaused(bool paused);
  bool paused() const;

  // Test hooks: voices started per clip name since the last reset.
  int VoicesStarted(std::string_view clipName) const;
  int VoicesStartedTotal() const;
  // Drops every voice and count (engine::ResetRun() calls it). Buses stay:
  // they belong to the mixers that still exist.
  void Reset();

 private:
  Mixer();
  struct Garbage;
  void Release(Voice& v, Garbage& bin);
  int FindSlot(Garbage& bin);
  Voice* Lookup(VoiceHandle h);
  const Voice* Lookup(VoiceHandle h) const;
  float BusGain(int bus) const { return bus >= 0 && bus < kMaxBuses ? busGain_[bus] : 1.0f; }

  mutable std::mutex mutex_;
  int sampleRate_ = kDefaultSampleRate;
  std::array<Voice, kMaxVoices> voices_{};
  // Each voice's owner (0: none), packed: a source's every parameter change
  // looks for its voices, and this finds them in a few cache lines.
  std::array<uint64_t, kMaxVoices> owners_{};
  std::array<float, kMaxBuses> busGain_{};
  std::array<bool, kMaxBuses> busUsed_{};
  Limiter limiter_;
  uint64_t serial_ = 0;
  std::map<std::string, int, std::less<>> started_;
  int startedTotal_ = 0;
  bool paused_ = false;
};

}  // namespace engine
