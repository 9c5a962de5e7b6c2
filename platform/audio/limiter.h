#pragma once
// The last stage of the mix: a peak limiter with an instant attack and a slow
// release, so any number of loud voices leaves the device within [-1, 1] and
// turns down smoothly instead of clipping into a buzz.
namespace engine {

class Limiter {
 public:
  explicit Limiter(float ceiling = 0.95f, float releaseSeconds = 0.15f);

  void SetSampleRate(int rate);
  // Interleaved stereo, in place. Non-finite samples become silence.
  void Process(float* interleaved, int frames);
  void Reset() { gain_ = 1.0f; }
  float gain() const { return gain_; }

 private:
  float ceiling_;
  float releaseSeconds_;
  float releaseCoefficient_ = 0;
  float gain_ = 1.0f;
};

}  // namespace engine
