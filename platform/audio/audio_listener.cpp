#include "platform/audio/audio_listener.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace engine {

void AudioListener::OnEnable() {
  if (AudioListener* l = cached_.get(); !l || !l->isActiveAndEnabled()) cached_ = this;
  missedFrame_ = -1;
}

AudioListener* AudioListener::active() {
  if (AudioListener* l = cached_.get(); l && l->isActiveAndEnabled()) return l;
  // Every positional source asks each frame, so a scene without a listener
  // searches once per frame rather than once per source.
  if (missedFrame_ == Time::frameCount) return nullptr;
  cached_ = FindObjectOfType<AudioListener>();
  if (!cached_) missedFrame_ = Time::frameCount;
  return cached_.get();
}

}  // namespace engine
