/*
 * Drives the overlay as one coroutine begun in Start: it mutes the music, steps the bar up to
 * time, raises onEnd, then destroys its own object. The pending move belongs to the subscribers of
 * onEnd, so no scene is loaded here.
 */
#include "game/level/loading.h"

#include "framework/ads/mediation/ads_manager.h"
#include "game/audio/music_sound.h"

using CorvaneGames::AdsManager::AdsManager;

void Loading::Start() {
  if (auto* s = slider.get()) {
    s->SetMaxValue(time);
    s->SetMinValue(0);
    s->SetValue(0);
  }
  StartRoutine(LoadingRoutine());
}

void Loading::EndLoading() { onEnd.Raise(); }

engine::Routine Loading::LoadingRoutine() {
  if (auto* music = MusicSound::Audio.get()) music->SetMute(true);
  co_await engine::WaitForSeconds{0.5f};
  for (float f = 0; f <= time; f += 0.1f) {
    if (auto* s = slider.get()) s->SetValue(f);
    if (auto* spinner = icon.get()) {
      // Turned by the raw quaternion parts plus 20 degrees, as the overlay always has.
      const engine::Quaternion q = spinner->transform().rotation();
      spinner->transform().Rotate({q.x, q.y, q.z + 20});
    }
    // The normalized value runs from 0 to 1, so with time at 10 the request begins near f = 7 and
    // is repeated on each later step.
    if (auto* s = slider.get(); s && s->normalizedValue() >= 0.7f) {
      if (auto* ads = AdsManager::instance.get()) ads->ShowInterstitial();
    }
    co_await engine::WaitForSeconds{0.1f};
  }
  EndLoading();
  co_await engine::WaitForSeconds{0.3f};
  engine::Destroy(&gameObject());
}
