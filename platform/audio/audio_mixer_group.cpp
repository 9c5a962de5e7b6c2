/*
 * Holds a group's own volume beside an optional override, and has the owning mixer recompute all
 * gains when its own volume is set.
 */
#include "platform/audio/audio_mixer_group.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/decibels.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(AudioMixer* mixer, AudioMixerGroup* parent, std::string name, float dB)
    : mixer_(mixer), parent_(parent), name_(std::move(name)), baseVolume_(0) {
  SetVolume(dB);
}

float AudioMixerGroup::volume() const { return overridden_ ? overrideVolume_ : baseVolume_; }

void AudioMixerGroup::SetVolume(float dB) {
  // Keeps the previous volume; in the constructor that is the initial 0 dB.
  if (std::isnan(dB)) return;
  baseVolume_ = std::clamp(dB, kSilenceDecibels, kMaxDecibels);
  if (mixer_) mixer_->PushGains();  // children hear the change too
}

}  // namespace engine
