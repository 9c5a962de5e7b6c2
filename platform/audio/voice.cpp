/*
 * Adds one mono clip to a stereo buffer, resampled by linear interpolation, with a fractional
 * position counted in clip frames. Mix spreads gain changes over a short ramp that may continue
 * into later blocks, while Skip moves the same state on without output. Either one only marks a
 * finished voice as ended and leaves freeing it to the owner of the table.
 */
#include "platform/audio/voice.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Voice::Advance(double clipFrames) {
  position += clipFrames;
  const double len = static_cast<double>(length);
  if (position < len) return;
  if (looping()) {
    // One advance can cover several loops: position 250 in a clip of length 100 continues at 50.
    position = std::fmod(position, len);
  } else {
    state = State::Ended;
  }
}

void Voice::Mix(float* out, int frames, double outputRate, float busGain) {
  if (state != State::Playing || params.paused || frames <= 0) return;
  if (length == 0 || data == nullptr) {
    state = State::Ended;
    return;
  }
  // The negated test also holds the voice on a NaN pitch.
  if (!(params.pitch > 0.0f)) return;
  // Clip frames per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz output moves 0.91875
  // each time.
  const double step = std::min(params.pitch, kMaxPitch) * clipRate / outputRate;

  const float wantLeft = params.gainLeft * scale * busGain;
  const float wantRight = params.gainRight * scale * busGain;
  if (!primed) {
    currentLeft = targetLeft = wantLeft;
    currentRight = targetRight = wantRight;
    rampLeft = 0;
    primed = true;
  } else if (wantLeft != targetLeft || wantRight != targetRight) {
    targetLeft = wantLeft;
    targetRight = wantRight;
    rampLeft = kRampFrames;
    // The ramp starts from the current level, not the old target, so a change in the middle of a
    // ramp makes no jump.
    stepLeft = (targetLeft - currentLeft) / kRampFrames;
    stepRight = (targetRight - currentRight) / kRampFrames;
  }
  // A pending ramp rules out this shortcut, since a fade-in also starts from zero.
  if (rampLeft == 0 && currentLeft == 0.0f && currentRight == 0.0f) {
    Advance(step * frames);  // silent, but time goes on
    return;
  }

  const bool loop = looping();
  const double len = static_cast<double>(length);
  for (int i = 0; i < frames; ++i) {
    if (rampLeft > 0) {
      currentLeft += stepLeft;
      currentRight += stepRight;
      if (--rampLeft == 0) {
        // Setting the exact target removes the rounding left by the steps, so a faded-out voice
        // reaches true 0 and can take the silent shortcut.
        currentLeft = targetLeft;
        currentRight = targetRight;
      }
    }
    // position < length holds here, so both reads are in range.
    const size_t i0 = static_cast<size_t>(position);
    const float frac = static_cast<float>(position - static_cast<double>(i0));
    const float a = data[i0];
    // After the last sample a loop blends into its first one, so the seam is smooth; a single play
    // blends towards silence.
    const float b = i0 + 1 < length ? data[i0 + 1] : (loop ? data[0] : 0.0f);
    const float s = a + (b - a) * frac;
    out[2 * i] += s * currentLeft;
    out[2 * i + 1] += s * currentRight;
    position += step;
    if (position >= len) {
      if (!loop) {
        state = State::Ended;
        return;
      }
      position = std::fmod(position, len);
    }
  }
}

void Voice::Skip(int frames, double outputRate, float busGain) {
  if (state != State::Playing || params.paused || frames <= 0) return;
  if (length == 0 || data == nullptr) {
    state = State::Ended;
    return;
  }
  if (!(params.pitch > 0.0f)) return;
  // Nothing is heard here, so the gains jump to their targets and a later Mix starts without an
  // outdated ramp.
  targetLeft = currentLeft = params.gainLeft * scale * busGain;
  targetRight = currentRight = params.gainRight * scale * busGain;
  rampLeft = 0;
  primed = true;
  Advance(std::min(params.pitch, kMaxPitch) * clipRate / outputRate * frames);
}

}  // namespace engine
