#include "framework/ads/promo/reward_panel.h"

#include "framework/ads/config/ads_settings.h"
#include "framework/ads/config/units.h"
#include "framework/ads/mediation/ads_manager.h"
#include "framework/time/time_manager.h"
#include "platform/net/web_request.h"

using CorvaneGames::AdsManager::AdsManager;
using CorvaneGames::TimeManager::TimeManager;

namespace {

constexpr std::string_view kWatch = "WATCH";
constexpr std::string_view kTryAgain = "TRY AGAIN!";

}  // namespace

void RewardPanel::Start() {
  if (endLoading) Load();
  if (auto* settings = AdsSettings::instance.get()) settings->OnEndLoading.Add(this, &RewardPanel::LoadOnEnLoading);
}

void RewardPanel::OnDestroy() { DestroyDelegate(); }

void RewardPanel::LoadOnEnLoading() {
  endLoading = true;
  Load();
}

void RewardPanel::Load() {
  // Removed first, so a second load never leaves a handler in twice.
  RemoveCallBacks();
  auto& reward = AdsManager::CallBack.Reward;
  reward.OnClosed.Add(this, &RewardPanel::OnClosed);
  reward.OnEarned.Add(this, &RewardPanel::OnEarned);
  reward.OnFailedLoad.Add(this, &RewardPanel::OnFailedLoad);
  reward.OnFailedShow.Add(this, &RewardPanel::OnFailedShow);
  reward.OnLoaded.Add(this, &RewardPanel::OnLoaded);
  AdsManager::CallBack.OnInitailizeComplete.Add(this, &RewardPanel::OnInitialize);

  useTime = units.settings.ads.useTimeReward.get();
  time = units.settings.ads.timeReward.get();
  if (auto* timer = TimeManager::instance.get()) {
    timer->AddTime(nameTime, time, &gameObject());
    timer->SetTime(nameTime, time);
  }

  if (!buttonsBound_) {
    buttonsBound_ = true;
    if (auto* b = buttonWatch.get()) b->onClick.AddCall(this, &RewardPanel::OnButtonWatch);
    if (auto* b = buttonX.get())
      b->onClick.AddFor(this, [this] {
        if (auto* p = panel.get()) p->SetActive(false);
      });
    if (auto* b = buttonShowPanel.get()) b->onClick.AddCall(this, &RewardPanel::ShowPanelReward);
  }
  TimeReward();
}

void RewardPanel::TimeReward() {
  bool off = units.settings.ads.NoAdsMode.get();
  if (!off && useTime)
    if (auto* timer = TimeManager::instance.get()) off = timer->CheckTimeCoroutine(nameTime);
  if (off) {
    eventOff.Invoke();
    return;
  }
  evenOn.Invoke();
  if (auto* ads = AdsManager::instance.get()) ads->LoadReward();
}

void RewardPanel::DestroyDelegate() {
  RemoveCallBacks();
  if (auto* settings = AdsSettings::instance.get()) settings->OnEndLoading.Remove(this, &RewardPanel::LoadOnEnLoading);
}

void RewardPanel::RemoveCallBacks() {
  auto& reward = AdsManager::CallBack.Reward;
  reward.OnClosed.Remove(this, &RewardPanel::OnClosed);
  reward.OnEarned.Remove(this, &RewardPanel::OnEarned);
  reward.OnFailedLoad.Remove(this, &RewardPanel::OnFailedLoad);
  reward.OnFailedShow.Remove(this, &RewardPanel::OnFailedShow);
  reward.OnLoaded.Remove(this, &RewardPanel::OnLoaded);
  AdsManager::CallBack.OnInitailizeComplete.Remove(this, &RewardPanel::OnInitialize);
}

// ------------------------------------------------------------ the player's side

void RewardPanel::RewardCondition(std::string_view PanelText, std::string_view ButtonText, bool interactable) {
  if (auto* t = textPanel.get()) t->SetText(PanelText);
  if (auto* t = textButton.get()) t->SetText(ButtonText);
  if (auto* b = buttonWatch.get()) b->SetInteractable(interactable);
  if (auto* b = buttonX.get()) b->SetInteractable(interactable);
}

void RewardPanel::ShowPanelReward() {
  if (auto* t = textPanel.get()) t->SetText(textMessage);
  if (auto* t = textButton.get()) t->SetText(kWatch);
  if (auto* p = panel.get()) p->SetActive(true);
}

void RewardPanel::OnButtonWatch() {
  if (OnLoadedReward) {
    ShowReward();
  } else {
    LoadReward();
  }
}

void RewardPanel::ShowReward() {
  RewardCondition(textMessage, kWatch, false);
  CekReward = true;
  CekEarned = true;
  if (auto* ads = AdsManager::instance.get()) ads->ShowReward();
}

void RewardPanel::LoadReward() {
  // One check at a time: a second press while one runs would only race it.
  StopRoutine(check_);
  check_ = StartRoutine(CheckInternet());
  RewardCondition("Loading Ads...", kWatch, false);
  CekReward = true;
  OnFailedShowReward = true;
}

engine::Routine RewardPanel::CheckInternet() {
  const std::string url = AdsSettings::instance ? AdsSettings::instance->jsonFileURL : std::string{};
  bool connected = true;
  Units adUnits;
  bool haveDocument = false;
  if (!url.empty()) {
    engine::WebRequest request = engine::WebRequest::Get(url);
    co_await request.Send();
    // A body that is not the document (a captive portal's sign-in page, a
    // cut-off download) proves no usable connection either.
    connected = request.result() == engine::WebRequest::Result::Success && ReadUnits(request.text(), adUnits);
    haveDocument = connected;
    request.Dispose();
  }
  // Without a configuration address there is nothing to check against; the
  // networks' own load reports tell whether an ad can come.
  if (!connected) {
    RewardCondition("Internet Not Connected", kTryAgain, true);
    CekEarned = false;
    co_return;
  }
  if (auto* ads = AdsManager::instance.get()) ads->LoadReward();
  CekEarned = true;
  if (haveDocument) LoadDataJson(adUnits);
  StopLoadTimeout();
  timeout_ = StartRoutine(LoadTimeout());
}

engine::Routine RewardPanel::LoadTimeout() {
  co_await engine::WaitForSeconds{loadTimeout};
  timeout_ = {};
  // Nobody answered: no network is there to load (none initialised, or the
  // manager itself is missing). The player is told so; an ad that still turns
  // up later waits for the next press instead of popping up unasked.
  if (CekReward && OnFailedShowReward) {
    OnFailedShowReward = false;
    OnFailedLoad();
  }
}

void RewardPanel::StopLoadTimeout() {
  StopRoutine(timeout_);
  timeout_ = {};
}

void RewardPanel::LoadDataJson(const Units& adUnits) { StoreUnits(adUnits, units); }

// ------------------------------------------------------- the manager's reports

void RewardPanel::OnInitialize() {
  if (!cekInitialize)
    if (auto* ads = AdsManager::instance.get()) ads->LoadReward();
  cekInitialize = true;
}

void RewardPanel::OnLoaded() {
  StopLoadTimeout();
  OnLoadedReward = true;
  if (OnFailedShowReward) {
    OnFailedShowReward = false;
    if (auto* ads = AdsManager::instance.get()) ads->ShowReward();
  }
}

void RewardPanel::OnFailedLoad() {
  if (!CekReward) return;
  StopLoadTimeout();
  RewardCondition("Ad Failed To Load", kTryAgain, true);
  CekReward = false;
  OnLoadedReward = false;
}

void RewardPanel::OnFailedShow() {
  if (!CekReward) return;
  StopLoadTimeout();
  RewardCondition("Failed to Show Ads", kTryAgain, true);
  CekReward = false;
  OnLoadedReward = false;
}

void RewardPanel::OnClosed() {
  if (!CekReward) return;
  RewardCondition(textMessage, kWatch, true);
  if (auto* p = panel.get()) p->SetActive(false);
  eventOff.Invoke();
  CekReward = false;
  OnLoadedReward = false;
}

void RewardPanel::OnEarned() {
  if (!CekEarned) return;
  // Cleared before anyone hears of it: a listener that somehow raises the
  // report again cannot be paid twice.
  CekEarned = false;
  if (!OnEarnedReward.empty()) OnEarnedReward.Raise();
  if (useTime)
    if (auto* timer = TimeManager::instance.get()) timer->StartTimeWithCoroutine(nameTime);
}
