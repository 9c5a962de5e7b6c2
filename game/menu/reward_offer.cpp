/*
 * Switches one button between three looks: on, greyed with a countdown, and hidden. On and Off set
 * the state, while the time manager's callback refreshes the countdown and, at its end, calls the
 * reward panel. The callback is held only while the component is enabled, so no countdown is
 * followed in between.
 */
#include "game/menu/reward_offer.h"

#include <algorithm>
#include <cmath>

#include "framework/ads/promo/reward_panel.h"
#include "framework/time/time_manager.h"

using CorvaneGames::TimeManager::TimeManager;

namespace {
const engine::Color kDimmed = engine::Color::Rgb(150, 150, 160);
}

std::string RewardOffer::Countdown(float seconds) {
  // Written as a negated test so that NaN also gives "0:00".
  if (!(seconds > 0)) return "0:00";
  // The cap keeps the conversion to an integer in range. Rounding up turns 59.2 into 60, shown as
  // "1:00", and keeps "0:00" for a time that has run out.
  const long long whole = static_cast<long long>(std::ceil(std::min(seconds, 3.6e6f)));
  const long long m = whole / 60, s = whole % 60;
  return std::to_string(m) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void RewardOffer::OnEnable() {
  if (auto* timer = TimeManager::instance.get()) timer->OnCallbackCoroutine.Add(this, &RewardOffer::OnCallBackTime);
}

void RewardOffer::OnDisable() {
  if (auto* timer = TimeManager::instance.get()) timer->OnCallbackCoroutine.Remove(this, &RewardOffer::OnCallBackTime);
}

void RewardOffer::On() {
  on_ = true;
  counting_ = false;
  if (auto* b = button.get()) {
    b->gameObject().SetActive(true);
    b->SetInteractable(true);
  }
  if (auto* t = caption.get()) t->SetText(onCaption);
  if (auto* i = icon.get()) i->SetColor(engine::Color::White());
}

void RewardOffer::Off() {
  on_ = false;
  auto* timer = TimeManager::instance.get();
  const auto* data = timer ? timer->Find(nameTime) : nullptr;
  // With a countdown running the button stays visible but cannot be pressed; without one, or
  // without a manager, it is hidden.
  if (data && data->startTimeCoroutine().get()) {
    ShowCounting(data->timeCoroutine().get());
  } else if (auto* b = button.get()) {
    b->gameObject().SetActive(false);
  }
}

void RewardOffer::ShowCounting(float remaining) {
  counting_ = true;
  if (auto* b = button.get()) {
    b->gameObject().SetActive(true);
    b->SetInteractable(false);
  }
  if (auto* t = caption.get()) t->SetText(Countdown(remaining));
  if (auto* i = icon.get()) i->SetColor(kDimmed);
}

void RewardOffer::OnCallBackTime(float time, bool endTime, const std::string& name) {
  // The callback reports timers by name, so others are skipped, and an offer that is on must not
  // be greyed by a late tick.
  if (name != nameTime || on_) return;
  if (!endTime) {
    ShowCounting(time);
    return;
  }
  // Only the end of a countdown this button was showing: a registration also
  // reports an idle timer as ended.
  if (!counting_) return;
  // Cleared before the panel is called, so a repeated end report does not ask again.
  counting_ = false;
  if (auto* panel = RewardPanel::instance.get()) panel->TimeReward();
}
