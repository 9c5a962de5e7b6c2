#include "game/level/finish.h"

#include "framework/ads/mediation/ads_manager.h"
#include "game/driving/cars.h"
#include "game/driving/health_bar.h"
#include "game/level/panel_finish.h"
#include "platform/physics/collider_2d.h"

using CorvaneGames::AdsManager::AdsManager;

void Finish::Start() {
  finish = false;
  // Entered before the configuration has loaded there is no manager yet: the
  // load then waits for it, so the way out of this level has its ad.
  AdsManager::LoadInterstitialWhenReady();
}

void Finish::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().CompareTag("Car")) InFinish();
}

void Finish::InFinish() {
  // A coasting or dead vehicle does not finish.
  if (Cars::dead || Cars::fuelLow) return;
  finish = true;
  HealthBar::StopFuel();
  PanelFinish::StartFinishPanel();
}
