/*
 * Runs a fixed table of voices and a table of bus gains behind one mutex. The main thread claims a
 * slot with Start, changes it with Apply or Seek and frees it with Stop, while Render sums the
 * slots into the device's buffer and limits the result. A voice that runs out is only marked Ended
 * while rendering; its clip is let go later, when a main-thread call such as Start releases the
 * slot. Methods that can drop a clip or group declare a Garbage bin before taking the lock.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer_group.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

// Clips and groups dropped under the lock are destroyed after it is released:
// the last reference to a group may tear down its AudioMixer, which gives its
// buses back through this same mixer. The bin's slots are built one drop at a
// time and left raw otherwise: most calls (a source's pitch pushed every step)
// drop nothing, and clearing kilobytes of empty pointers on each of them cost
// more than the rest of the call.
struct Mixer::Garbage {
  // A call releases or regroups each voice at most once, so it drops at most 64 items, half of the
  // room here.
  static constexpr int kCapacity = 2 * kMaxVoices;
  struct Item {
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<AudioMixerGroup> group;
  };
  // The union suppresses construction and destruction of the array, which is why the destructor
  // ends the first `count` items by hand.
  union {
    Item items[kCapacity];  // the first `count` are alive
  };
  int count = 0;

  Garbage() {}  // NOLINT(modernize-use-equals-default): `items` stays unconstructed
  ~Garbage() {
    for (int i = count; i-- > 0;) items[i].~Item();
  }
  Garbage(const Garbage&) = delete;
  Garbage& operator=(const Garbage&) = delete;
  void Take(std::shared_ptr<const AudioClip>&& c, std::shared_ptr<AudioMixerGroup>&& g) {
    if (!c && !g) return;
    if (count >= kCapacity) return;  // every caller drops fewer than this
    new (&items[count]) Item{std::move(c), std::move(g)};
    ++count;
  }
};

namespace {
// The mixer is used by this translation unit's users only, so registering here
// is enough for every program that plays a sound.
const bool kResetRegistered = [] {
  detail::RegisterResetHook([] { Mixer::Get().Reset(); });
  return true;
}();
}  // namespace

Mixer& Mixer::Get() {
  static Mixer* mixer = new Mixer();
  return *mixer;
}

Mixer::Mixer() {
  busGain_.fill(1.0f);
  limiter_.SetSampleRate(sampleRate_);
  (void)kResetRegistered;
}

void Mixer::SetSampleRate(int rate) {
  std::lock_guard lock(mutex_);
  sampleRate_ = std::clamp(rate, kMinSampleRate, kMaxSampleRate);
  limiter_.SetSampleRate(sampleRate_);
}

int Mixer::sampleRate() const {
  std::lock_guard lock(mutex_);
  return sampleRate_;
}

void Mixer::Render(float* interleaved, int frames) {
  if (interleaved == nullptr || frames <= 0) return;
  std::lock_guard lock(mutex_);
  // Mix adds to the buffer, so it has to start at zero; this also gives the paused return below
  // its silence.
  std::fill(interleaved, interleaved + 2 * static_cast<size_t>(frames), 0.0f);
  if (paused_) return;
  const double rate = sampleRate_;
  for (Voice& v : voices_) v.Mix(interleaved, frames, rate, BusGain(v.bus));
  limiter_.Process(interleaved, frames);
}

void Mixer::Skip(int frames) {
  if (frames <= 0) return;
  std::lock_guard lock(mutex_);
  if (paused_) return;
  const double rate = sampleRate_;
  for (Voice& v : voices_) v.Skip(frames, rate, BusGain(v.bus));
}

void Mixer::Release(Voice& v, Garbage& bin) {
  bin.Take(std::move(v.clip), std::move(v.group));
  v.clip.reset();
  v.group.reset();
  v.state = Voice::State::Free;
  v.owner = 0;
  // The index comes from pointer distance, so `v` must be an element of voices_.
  owners_[static_cast<size_t>(&v - voices_.data())] = 0;
  // This pointed into the clip's samples, which may go when the bin is emptied.
  v.data = nullptr;
  v.length = 0;
}

int Mixer::FindSlot(Garbage& bin) {
  int freeSlot = -1;
  for (int i = 0; i < kMaxVoices; ++i) {
    Voice& v = voices_[i];
    // The loop covers the whole table even after a free slot turns up, so every ended voice lets
    // go of its clip here.
    if (v.state == Voice::State::Ended) Release(v, bin);
    if (v.state == Voice::State::Free && freeSlot < 0) freeSlot = i;
  }
  if (freeSlot >= 0) return freeSlot;
  int oldestShot = -1;
  int oldestOnce = -1;
  for (int i = 0; i < kMaxVoices; ++i) {
    const Voice& v = voices_[i];
    if (v.oneShot && (oldestShot < 0 || v.serial < voices_[oldestShot].serial)) oldestShot = i;
    if (!v.looping() && (oldestOnce < 0 || v.serial < voices_[oldestOnce].serial)) oldestOnce = i;
  }
  // A one-shot goes first even when another voice is older: with one-shots of serial 12 and 30 and
  // a plain clip of serial 5, serial 12 is cut. When all voices loop, the result is -1.
  const int victim = oldestShot >= 0 ? oldestShot : oldestOnce;
  if (victim >= 0) Release(voices_[victim], bin);
  return victim;
}

VoiceHandle Mixer::Start(uint64_t owner, std::shared_ptr<const AudioClip> clip, std::shared_ptr<AudioMixerGroup> group,
                         const VoiceParams& params, float volumeScale, bool oneShot, double startSeconds) {
  // An empty clip must stop here: length - 1 below would wrap around for an unsigned 0.
  if (!clip || clip->samples() == 0) return {};
  Garbage bin;
  VoiceHandle handle;
  {
    std::lock_guard lock(mutex_);
    const int slot = FindSlot(bin);
    if (slot >= 0) {
      Voice& v = voices_[slot];
      v.data = clip->data().data();
      v.length = clip->samples();
      v.clipRate = clip->frequency();
      const double last = static_cast<double>(v.length - 1);
      const double at = startSeconds * v.clipRate;
      // Seconds become clip frames, held inside the clip: 0.5 s at 44100 Hz is frame 22050, but a
      // clip of 10000 frames starts at 9999.
      v.position = at > 0 ? std::min(at, last) : 0.0;  // NaN starts at 0 too
      v.bus = group ? group->bus() : -1;
      v.owner = owner;
      owners_[static_cast<size_t>(slot)] = owner;
      v.oneShot = oneShot;
      v.scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
      v.params = params;
      v.primed = false;
      v.rampLeft = 0;
      v.serial = ++serial_;
      // Makes handles to the slot's earlier sounds stale.
      ++v.generation;
      v.state = Voice::State::Playing;
      auto it = started_.find(clip->name());
      if (it == started_.end()) it = started_.emplace(clip->name(), 0).first;
      ++it->second;
      ++startedTotal_;
      v.clip = std::move(clip);
      v.group = std::move(group);
      handle = {slot, v.generation};
    }
  }
  // Logged after the lock is gone, so rendering does not wait for it.
  if (!handle.valid()) Debug::LogWarning("Audio: every voice is busy with a loop; a sound was dropped");
  return handle;
}

void Mixer::Apply(uint64_t owner, const VoiceParams& params, const std::shared_ptr<AudioMixerGroup>& group) {
  Garbage bin;
  std::lock_guard lock(mutex_);
  const int bus = group ? group->bus() : -1;
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (owners_[i] != owner) continue;
    Voice& v = voices_[i];
    // An ended voice keeps its owner until it is released, so the owner match alone is not enough.
    if (v.state != Voice::State::Playing) continue;
    v.params = params;
    if (v.group != group) {
      bin.Take(nullptr, std::move(v.group));
      v.group = group;
      v.bus = bus;
    }
  }
}

void Mixer::Stop(VoiceHandle voice) {
  // Locals die in reverse order, so the lock is released before the bin empties. The other way
  // round, a group's teardown could call ReleaseBus while this thread still holds the mutex, and
  // std::mutex is not recursive.
  Garbage bin;
  std::lock_guard lock(mutex_);
  if (Voice* v = Lookup(voice)) Release(*v, bin);
}

void Mixer::StopOwner(uint64_t owner) {
  Garbage bin;
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < voices_.size(); ++i)
    if (owners_[i] == owner && voices_[i].state != Voice::State::Free) Release(voices_[i], bin);
}

// The caller must hold mutex_, also while it uses the pointer. A handle with generation 7 finds
// nothing once its slot has been started again as 8.
Voice* Mixer::Lookup(VoiceHandle h) {
  if (h.index < 0 || h.index >= kMaxVoices) return nullptr;
  Voice& v = voices_[h.index];
  return v.generation == h.generation && v.state == Voice::State::Playing ? &v : nullptr;
}

const Voice* Mixer::Lookup(VoiceHandle h) const { return const_cast<Mixer*>(this)->Lookup(h); }

bool Mixer::IsPlaying(VoiceHandle voice) const {
  std::lock_guard lock(mutex_);
  return Lookup(voice) != nullptr;
}

double Mixer::Position(VoiceHandle voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Lookup(voice);
  return v ? v->position / v->clipRate : 0.0;
}

void Mixer::Seek(VoiceHandle voice, double seconds) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Lookup(voice)) {
    const double at = seconds * v->clipRate;
    // Clamped to the last frame as in Start; for a looping voice too, a time past the end is not
    // wrapped round.
    v->position = at > 0 ? std::min(at, static_cast<double>(v->length - 1)) : 0.0;
  }
}

int Mixer::ActiveVoices() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.state == Voice::State::Playing; }));
}

int Mixer::ActiveVoices(uint64_t owner) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [owner](const Voice& v) {
    return v.state == Voice::State::Playing && v.owner == owner;
  }));
}

std::optional<VoiceParams> Mixer::ParamsOf(uint64_t owner) const {
  std::lock_guard lock(mutex_);
  for (const Voice& v : voices_)
    if (v.state == Voice::State::Playing && v.owner == owner) return v.params;
  return std::nullopt;
}

int Mixer::AcquireBus() {
  std::lock_guard lock(mutex_);
  for (int i = 0; i < kMaxBuses; ++i) {
    if (busUsed_[i]) continue;
    busUsed_[i] = true;
    busGain_[i] = 1.0f;
    return i;
  }
  return -1;
}

void Mixer::ReleaseBus(int bus) {
  std::lock_guard lock(mutex_);
  // Takes the -1 of a failed AcquireBus without effect.
  if (bus < 0 || bus >= kMaxBuses) return;
  busUsed_[bus] = false;
  busGain_[bus] = 1.0f;
}

void Mixer::SetBusGain(int bus, float linear) {
  std::lock_guard lock(mutex_);
  if (bus < 0 || bus >= kMaxBuses) return;
  busGain_[bus] = std::isfinite(linear) ? std::max(linear, 0.0f) : 0.0f;
}

int Mixer::VoicesStarted(std::string_view clipName) const {
  std::lock_guard lock(mutex_);
  auto it = started_.find(clipName);
  return it == started_.end() ? 0 : it->second;
}

int Mixer::VoicesStartedTotal() const {
  std::lock_guard lock(mutex_);
  return startedTotal_;
}

void Mixer::Reset() {
  Garbage bin;
  // Declared before the lock, so that the swapped-out map frees its entries after the unlock.
  std::map<std::string, int, std::less<>> counts;
  std::lock_guard lock(mutex_);
  // Generations and serial_ are kept, so handles from before the reset stay stale when their slots
  // are used again.
  for (Voice& v : voices_)
    if (v.state != Voice::State::Free) Release(v, bin);
  counts.swap(started_);
  startedTotal_ = 0;
  paused_ = false;
  limiter_.Reset();
}

void Mixer::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  // Independent of VoiceParams::paused: resuming here leaves voices that their source has paused
  // as they are.
  paused_ = paused;
}

bool Mixer::paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

}  // namespace engine
