/*
 * Asks for an interstitial when the menu starts, then turns a press of play into a scene load.
 * PlayGame sets Onloded and puts up the overlay; when the overlay ends, OnEndLoading acts only if
 * that flag is set, and loads the scene ContinueScene picks.
 */
#include "game/level/start_games.h"

#include "framework/ads/config/ads_settings.h"
#include "framework/ads/mediation/ads_manager.h"
#include "game/state/game_keys.h"
#include "game/state/saved_values.h"
#include "platform/prefs/prefs.h"

using CorvaneGames::AdsManager::AdsManager;

void StartGames::Start() {
  if (auto* ads = AdsManager::instance.get()) {
    ads->LoadInterstitial();
  } else if (auto* settings = AdsSettings::instance.get()) {
    settings->OnEndLoading.Add(this, &StartGames::LoadWhenConfigured);
  }
}

void StartGames::OnDestroy() {
  if (auto* settings = AdsSettings::instance.get())
    settings->OnEndLoading.Remove(this, &StartGames::LoadWhenConfigured);
}

void StartGames::LoadWhenConfigured() {
  // The hook removes itself on its first call, so a later end of loading does not ask for another
  // ad.
  if (auto* settings = AdsSettings::instance.get())
    settings->OnEndLoading.Remove(this, &StartGames::LoadWhenConfigured);
  if (auto* ads = AdsManager::instance.get()) ads->LoadInterstitial();
}

void StartGames::PlayGame() {
  Onloded = true;
  if (auto* canvas = engine::GameObject::Find("Canvas")) engine::Instantiate(loadingTemplate, &canvas->transform());
}

int StartGames::ContinueScene() {
  // Widened before the addition, so a stored value at the top of the int range fails the limit
  // check instead of overflowing. A stored 4 leads to scene 5 if that is registered, else to 1.
  const long long next = static_cast<long long>(Saved::StarGame()) + 1;
  // A damaged "Star Game" must not send the player nowhere.
  if (next < 1 || next > 1000000 || !engine::SceneManager::IsRegistered(static_cast<int>(next))) {
    engine::Debug::LogWarning("\"Star Game\" names no level after it; starting level 1");
    return 1;
  }
  return static_cast<int>(next);
}

void StartGames::OnEndLoading() {
  if (!Onloded) return;
  engine::SceneManager::LoadScene(ContinueScene());
  Onloded = false;
}
