#pragma once
// Small DSP for the game's procedural sounds: a mono buffer that notes are
// added into (oscillators with envelopes and pitch slides, noise), and a few
// filters over the whole buffer. Everything is deterministic: the noise comes
// from a seeded generator, so the same calls give the same samples.
//
// A wrapping synth is a loop: a note that runs past the end carries on from the
// start and the filters run around the buffer, so it repeats without a seam.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

class SoundSynth {
 public:
  static constexpr int kRate = 22050;  // plenty for these sounds; the mixer resamples

  enum class Wave { Sine, Triangle, Square, Saw, Noise };

  struct Envelope {
    float attack = 0.003f;  // seconds up to full level
    float decay = 0.1f;     // time constant of the fall towards sustain
    float sustain = 0.0f;   // level held until the note ends
    float release = 0.03f;  // seconds from the note's end down to silence
  };

  struct Note {
    Wave wave = Wave::Sine;
    float start = 0.0f;   // seconds
    float length = 0.1f;  // seconds before the release
    float hz = 440.0f;
    float hzEnd = 0.0f;  // when > 0 the pitch glides there over the whole note
    float amplitude = 0.5f;
    Envelope envelope;
  };

  SoundSynth(float seconds, bool wrap = false, uint32_t seed = 1);

  void Add(const Note& note);
  // A struck bell or chime: a few inharmonic partials that die at their own pace.
  void AddBell(float start, float hz, float amplitude, float decay);
  // One-pole filters over the whole buffer.
  void LowPass(float hz);
  void HighPass(float hz);
  void Mix(const SoundSynth& other, float gain = 1.0f);  // as far as both reach
  // Scales so the loudest sample is `peak` (a silent buffer stays silent).
  void Normalize(float peak);
  // A linear fade over the last `seconds`, so a cut-off tail cannot click.
  void FadeOut(float seconds);

  std::vector<float>& samples() { return samples_; }
  const std::vector<float>& samples() const { return samples_; }
  std::shared_ptr<engine::AudioClip> ToClip(std::string name) const;

  static float MidiToHz(float midiNote);
  // Uniform in [-1, 1).
  float Noise();

 private:
  float Oscillate(Wave wave, float phase, float step);

  std::vector<float> samples_;
  bool wrap_;
  uint32_t state_;
};
