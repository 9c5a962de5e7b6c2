/*
 * Keeps a tree of volume groups and turns it into one linear gain per mixer bus. Each change of
 * volume, override or tree ends in PushGains, which recomputes every group from the root down.
 * Exposed parameters reach a group by name and override its own volume until cleared. Groups are
 * only ever added, and each is allocated separately, so raw pointers to them stay valid for the
 * mixer's life.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/decibels.h"
#include "platform/audio/mixer.h"
#include "platform/core/log.h"

namespace engine {

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  // The mixer must belong to a shared_ptr before any group is handed out, because Share calls
  // shared_from_this.
  std::shared_ptr<AudioMixer> mixer(new AudioMixer(std::move(name)));
  return mixer;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(this, nullptr, "Master", 0.0f)));
  groups_.back()->bus_ = Mixer::Get().AcquireBus();
}

AudioMixer::~AudioMixer() {
  for (auto& g : groups_) Mixer::Get().ReleaseBus(g->bus_);
}

// A group handle shares ownership of the mixer, so a source holding only its
// group keeps the buses it plays through.
std::shared_ptr<AudioMixerGroup> AudioMixer::Share(AudioMixerGroup* g) {
  if (g == nullptr) return nullptr;
  // The aliasing constructor: the handle points at the group but counts as an owner of the mixer,
  // and never deletes the group itself.
  return std::shared_ptr<AudioMixerGroup>(shared_from_this(), g);
}

bool AudioMixer::Owns(const AudioMixerGroup* g) const { return g != nullptr && g->mixer_ == this; }

std::shared_ptr<AudioMixerGroup> AudioMixer::master() { return Share(groups_.front().get()); }

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, const std::shared_ptr<AudioMixerGroup>& parent,
                                                      float volumeDb) {
  AudioMixerGroup* up = parent ? parent.get() : groups_.front().get();
  if (!Owns(up)) {
    Debug::LogWarning("AudioMixer '" + name_ + "': group '" + name + "' has a parent from another mixer");
    return nullptr;
  }
  auto* g = new AudioMixerGroup(this, up, std::move(name), volumeDb);
  groups_.push_back(std::unique_ptr<AudioMixerGroup>(g));
  // The group's constructor pushed gains before the group was in groups_, so its bus gets its
  // first gain from the PushGains below.
  g->bus_ = Mixer::Get().AcquireBus();
  if (g->bus_ < 0) Debug::LogWarning("AudioMixer '" + name_ + "': no bus left for group '" + g->name_ + "'");
  PushGains();
  return Share(g);
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) {
  for (auto& g : groups_)
    if (g->name_ == name) return Share(g.get());
  return nullptr;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::groups() {
  std::vector<std::shared_ptr<AudioMixerGroup>> out;
  out.reserve(groups_.size());
  for (auto& g : groups_) out.push_back(Share(g.get()));
  return out;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
  for (const auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

bool AudioMixer::ExposeParameter(std::string name, const std::shared_ptr<AudioMixerGroup>& group) {
  // A null group fails Owns. Several names may be bound to one group, and they then share its
  // single override.
  if (name.empty() || FindParameter(name) != nullptr || !Owns(group.get())) {
    Debug::LogWarning("AudioMixer '" + name_ + "': cannot expose parameter '" + name + "'");
    return false;
  }
  parameters_.push_back({std::move(name), group.get()});
  return true;
}

bool AudioMixer::SetFloat(std::string_view name, float dB) {
  const Parameter* p = FindParameter(name);
  // NaN is refused here because std::clamp would let it through. Otherwise -100 becomes -80 and 30
  // becomes 20.
  if (p == nullptr || std::isnan(dB)) return false;
  p->group->overridden_ = true;
  p->group->overrideVolume_ = std::clamp(dB, kSilenceDecibels, kMaxDecibels);
  PushGains();
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& dB) const {
  const Parameter* p = FindParameter(name);
  if (p == nullptr) return false;
  dB = p->group->volume();
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  const Parameter* p = FindParameter(name);
  if (p == nullptr) return false;
  // The group's own volume was kept during the override, including changes made by SetVolume
  // meanwhile, and is heard again from here.
  p->group->overridden_ = false;
  PushGains();
  return true;
}

void AudioMixer::PushGains() const {
  // Parents come first in groups_, so each parent's chain gain is ready.
  for (const auto& g : groups_) {
    // With Master and a child both at -6 dB, about 0.5 each, the child's bus gets about 0.25.
    g->chainGain_ = DecibelsToLinear(g->volume()) * (g->parent_ ? g->parent_->chainGain_ : 1.0f);
    Mixer::Get().SetBusGain(g->bus_, g->chainGain_);
  }
}

}  // namespace engine
