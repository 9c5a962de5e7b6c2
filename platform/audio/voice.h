#pragma once
// Internal to the mixer: one playing sound, in mixer-owned memory. Everything
// the audio thread reads is copied here from the source when it changes, so a
// source can be destroyed at any time without the audio thread noticing.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;
class AudioMixerGroup;

// What a source asks of all of its voices; computed on the main thread.
struct VoiceParams {
  float gainLeft = 1.0f;
  float gainRight = 1.0f;
  float pitch = 1.0f;  // <= 0 (or NaN) holds the voice silent where it is
  bool loop = false;   // the source's own clip only; one-shots never loop
  bool paused = false;
  bool operator==(const VoiceParams&) const = default;
};

struct Voice {
  enum class State : uint8_t { Free, Playing, Ended };
  static constexpr float kMaxPitch = 3.0f;
  // A gain change is spread over this many output frames so volume, mute and
  // distance changes never click.
  static constexpr int kRampFrames = 64;

  // Keep the PCM and the group's buses alive. Only the main thread sets or
  // drops them (the audio thread never frees memory).
  std::shared_ptr<const AudioClip> clip;
  std::shared_ptr<AudioMixerGroup> group;
  uint64_t owner = 0;
  uint64_t serial = 0;  // start order, for stealing the oldest
  uint32_t generation = 0;
  bool oneShot = false;
  State state = State::Free;

  const float* data = nullptr;
  size_t length = 0;
  double clipRate = 0;
  double position = 0;  // in clip frames
  float scale = 1.0f;   // PlayOneShot's volumeScale
  int bus = -1;
  VoiceParams params;

  bool primed = false;  // the first block starts at its gain, without a ramp
  float currentLeft = 0, currentRight = 0;
  float targetLeft = 0, targetRight = 0;
  float stepLeft = 0, stepRight = 0;
  int rampLeft = 0;

  bool looping() const { return params.loop && !oneShot; }
  // Adds this voice into `out` (interleaved stereo); marks it Ended when a
  // clip that does not loop runs out.
  void Mix(float* out, int frames, double outputRate, float busGain);
  // What Mix does to the voice's state (time goes on, a gain ramp ends, a clip
  // runs out), without producing a sample: for when nobody listens.
  void Skip(int frames, double outputRate, float busGain);

 private:
  void Advance(double clipFrames);
};

}  // namespace engine
