/*
 * Simulates the MAX kit around one State record, shared by the callers' threads and the network's
 * worker and guarded by its mutex. Loads are judged when asked and answered on the worker after
 * the drawn latency, which updates the State and then raises a class-wide event carrying the ad
 * unit id. Showing a full-screen ad clears its ready mark, so another show needs another fill.
 * Showing, hiding or destroying a banner ends in SyncBanner. Events are raised with the mutex
 * released, because listeners may call MaxSdk again.
 */
#include "platform/adkits/applovin_kit.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/adkits/id_forms.h"
#include "platform/adkits/kit_common.h"
#include "platform/adkits/presenter.h"
#include "platform/adkits/sandbox.h"

namespace engine::adkits::max {
namespace {

constexpr KitNetwork kNet = KitNetwork::Applovin;

struct BannerState {
  BannerPosition position = BannerPosition::BottomCenter;
  float width = 0;
  bool loaded = false;
  bool visible = false;
};

struct State {
  std::mutex mutex;
  std::string sdkKey;
  bool initialized = false;
  bool consent = false, ageRestricted = false, doNotSell = false;
  std::vector<std::string> keywords;
  std::map<std::string, BannerState> banners;
  std::map<std::string, bool> interstitialReady, rewardedReady;
  // Loads are numbered as they are asked; per map and unit, the number of
  // the load whose fill made it ready. A failure of an older load answering
  // late leaves that ad where it is.
  uint64_t loads = 0;
  // Keyed by the address of the ready map as well as the unit id, so one id used for both ad
  // formats keeps two separate numbers. The addresses stay valid because the State is never freed.
  std::map<std::pair<const void*, std::string>, uint64_t> filledBy;
  // Resets field by field because the mutex makes State unassignable; a new field has to be added
  // here too. The caller holds the mutex.
  void Clear() {
    sdkKey.clear();
    initialized = consent = ageRestricted = doNotSell = false;
    keywords.clear();
    banners.clear();
    interstitialReady.clear();
    rewardedReady.clear();
    loads = 0;
    filledBy.clear();
  }
};

// Created on first use and never deleted, so worker tasks can still lock its mutex while static
// objects are being destroyed at exit.
State& S() {
  static auto* s = new State();
  return *s;
}

// Empties each event of MaxSdkCallbacks. An event added there must be added here, or its listeners
// would survive a reset.
void ClearListeners() {
  using C = MaxSdkCallbacks;
  C::OnSdkInitializedEvent.Clear();
  C::Banner::OnAdLoadedEvent.Clear();
  C::Banner::OnAdLoadFailedEvent.Clear();
  for (AdEvent* e :
       {&C::Interstitial::OnAdLoadedEvent, &C::Interstitial::OnAdDisplayedEvent, &C::Interstitial::OnAdHiddenEvent,
        &C::Interstitial::OnAdRevenuePaidEvent, &C::Rewarded::OnAdLoadedEvent, &C::Rewarded::OnAdDisplayedEvent,
        &C::Rewarded::OnAdHiddenEvent, &C::Rewarded::OnAdRevenuePaidEvent})
    e->Clear();
  C::Interstitial::OnAdLoadFailedEvent.Clear();
  C::Rewarded::OnAdLoadFailedEvent.Clear();
  C::Interstitial::OnAdDisplayFailedEvent.Clear();
  C::Rewarded::OnAdDisplayFailedEvent.Clear();
  C::Rewarded::OnAdReceivedRewardEvent.Clear();
}

const bool kResetRegistered = [] {
  RegisterKitReset([] {
    {
      std::lock_guard lock(S().mutex);
      S().Clear();
    }
    ClearListeners();
  });
  return true;
}();

// Locks the mutex itself to copy the key, so it must be called without the mutex held.
std::optional<ErrorInfo> LoadOutcome(const std::string& id, KitFormat format, Sandbox::Draw& draw) {
  (void)kResetRegistered;
  draw = Sandbox::DrawLoad(kNet, format);
  std::string key;
  {
    std::lock_guard lock(S().mutex);
    key = S().sdkKey;
  }
  // The key is judged before the id and the connection: with a bad key even a valid unit gives
  // -5001. A load asked before SetSdkKey fails here.
  if (!IsApplovinSdkKey(key)) return ErrorInfo{-5001, "Invalid SDK key"};
  if (!IsApplovinAdUnitId(id))
    return ErrorInfo{-5001, "Invalid ad unit id \"" + id + "\": 16 hexadecimal digits expected"};
  if (Sandbox::policy().of(kNet).offline) return ErrorInfo{-1009, "No internet connection"};
  if (!draw.fill) return ErrorInfo{204, "No fill"};
  return std::nullopt;
}

// Loads of interstitial and rewarded ads share their shape.
void LoadFullScreen(const std::string& id, KitFormat format, std::map<std::string, bool> State::*ready, AdEvent& loaded,
                    AdErrorEvent& failed) {
  Sandbox::Draw draw;
  auto error = LoadOutcome(id, format, draw);
  uint64_t number = 0;
  {
    std::lock_guard lock(S().mutex);
    // Pre-increment starts the numbers at 1, which leaves 0 to mean that no load has filled yet.
    number = ++S().loads;
  }
  // The events are captured by reference, which holds because the callers pass static members of
  // MaxSdkCallbacks; a local event would dangle.
  WorkerFor(kNet).After(draw.latency, [id, error, ready, number, &loaded, &failed] {
    {
      std::lock_guard lock(S().mutex);
      State& s = S();
      // operator[] inserts 0 for a unit that has never filled. Suppose loads 1 and 2 are pending:
      // if 2 fills first, filled is 2, and a failure of 1 leaves the ad ready since 2 < 1 is
      // false. If 1 fills and 2 then fails, 1 < 2 holds and the unit stops being ready.
      uint64_t& filled = s.filledBy[{&(s.*ready), id}];
      if (!error) {
        (s.*ready)[id] = true;
        filled = number;
      } else if (filled < number) {
        (s.*ready)[id] = false;
      }
    }
    if (error) {
      failed.Raise(id, *error);
    } else {
      loaded.Raise(id, AdInfo{id});
    }
  });
}

// Claims the ad for one show: test and clear share one lock, so two callers cannot both take the
// same fill. A unit that was never loaded gives false.
bool TakeReady(std::map<std::string, bool> State::*ready, const std::string& id) {
  std::lock_guard lock(S().mutex);
  auto& map = S().*ready;
  auto it = map.find(id);
  if (it == map.end() || !it->second) return false;
  it->second = false;
  return true;
}

bool IsReady(std::map<std::string, bool> State::*ready, const std::string& id) {
  std::lock_guard lock(S().mutex);
  const auto& map = S().*ready;
  auto it = map.find(id);
  return it != map.end() && it->second;
}

// Reduces all units to the one banner setting passed for the network. With several visible, the
// last id in map order sets the position: "a" at the top and "b" at the bottom give top = false.
// Call it without the mutex held.
void SyncBanner() {
  bool visible = false, top = false;
  {
    std::lock_guard lock(S().mutex);
    for (const auto& [id, b] : S().banners)
      if (b.visible) {
        visible = true;
        top = b.position == BannerPosition::TopCenter;
      }
  }
  Presenter::SetBanner(kNet, visible, top);
}

}  // namespace

void MaxSdk::SetSdkKey(const std::string& key) {
  std::lock_guard lock(S().mutex);
  S().sdkKey = key;
}

// Completes whatever the key is; a bad key shows up only when an ad is loaded.
void MaxSdk::InitializeSdk() {
  WorkerFor(kNet).After(0.1, [] {
    {
      std::lock_guard lock(S().mutex);
      S().initialized = true;
    }
    MaxSdkCallbacks::OnSdkInitializedEvent.Raise(SdkConfiguration{});
  });
}

bool MaxSdk::IsInitialized() {
  std::lock_guard lock(S().mutex);
  return S().initialized;
}

void MaxSdk::SetHasUserConsent(bool consent) {
  std::lock_guard lock(S().mutex);
  S().consent = consent;
}
void MaxSdk::SetIsAgeRestrictedUser(bool restricted) {
  std::lock_guard lock(S().mutex);
  S().ageRestricted = restricted;
}
void MaxSdk::SetDoNotSell(bool doNotSell) {
  std::lock_guard lock(S().mutex);
  S().doNotSell = doNotSell;
}
bool MaxSdk::HasUserConsent() {
  std::lock_guard lock(S().mutex);
  return S().consent;
}
bool MaxSdk::IsAgeRestrictedUser() {
  std::lock_guard lock(S().mutex);
  return S().ageRestricted;
}
bool MaxSdk::IsDoNotSell() {
  std::lock_guard lock(S().mutex);
  return S().doNotSell;
}

void MaxSdk::SetTargetingKeywords(std::vector<std::string> keywords) {
  std::lock_guard lock(S().mutex);
  S().keywords = std::move(keywords);
}
std::vector<std::string> MaxSdk::TargetingKeywords() {
  std::lock_guard lock(S().mutex);
  return S().keywords;
}

void MaxSdk::SetBannerWidth(const std::string& adUnitId, float width) {
  std::lock_guard lock(S().mutex);
  // Adds the unit when it is unknown, so a width can be set before CreateBanner, which leaves it
  // untouched.
  S().banners[adUnitId].width = width;
}

void MaxSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  std::lock_guard lock(S().mutex);
  BannerState& b = S().banners[adUnitId];
  b.position = position;
  // Creating an existing unit again starts it over as not loaded and hidden; ShowBanner has to
  // follow.
  b.loaded = false;
  b.visible = false;
}

void MaxSdk::LoadBanner(const std::string& adUnitId) {
  {
    std::lock_guard lock(S().mutex);
    if (!S().banners.contains(adUnitId)) return;  // never created
  }
  Sandbox::Draw draw;
  auto error = LoadOutcome(adUnitId, KitFormat::Banner, draw);
  WorkerFor(kNet).After(draw.latency, [adUnitId, error] {
    {
      std::lock_guard lock(S().mutex);
      auto it = S().banners.find(adUnitId);
      if (it == S().banners.end()) return;  // destroyed meanwhile
      // A failed reload takes back an earlier fill, but the visible flag is left alone.
      it->second.loaded = !error;
    }
    if (error) {
      MaxSdkCallbacks::Banner::OnAdLoadFailedEvent.Raise(adUnitId, *error);
    } else {
      MaxSdkCallbacks::Banner::OnAdLoadedEvent.Raise(adUnitId, AdInfo{adUnitId});
    }
  });
}

void MaxSdk::ShowBanner(const std::string& adUnitId) {
  {
    std::lock_guard lock(S().mutex);
    auto it = S().banners.find(adUnitId);
    if (it == S().banners.end()) return;
    it->second.visible = true;
  }
  SyncBanner();
}

void MaxSdk::HideBanner(const std::string& adUnitId) {
  {
    std::lock_guard lock(S().mutex);
    auto it = S().banners.find(adUnitId);
    if (it == S().banners.end()) return;
    it->second.visible = false;
  }
  SyncBanner();
}

void MaxSdk::DestroyBanner(const std::string& adUnitId) {
  {
    std::lock_guard lock(S().mutex);
    // A load still pending for this unit then ends without an event, unless the unit is created
    // again before the answer.
    S().banners.erase(adUnitId);
  }
  SyncBanner();
}

bool MaxSdk::IsBannerShowing(const std::string& adUnitId) {
  std::lock_guard lock(S().mutex);
  auto it = S().banners.find(adUnitId);
  return it != S().banners.end() && it->second.visible;
}

void MaxSdk::LoadInterstitial(const std::string& adUnitId) {
  LoadFullScreen(adUnitId, KitFormat::Interstitial, &State::interstitialReady,
                 MaxSdkCallbacks::Interstitial::OnAdLoadedEvent, MaxSdkCallbacks::Interstitial::OnAdLoadFailedEvent);
}

bool MaxSdk::IsInterstitialReady(const std::string& adUnitId) { return IsReady(&State::interstitialReady, adUnitId); }

void MaxSdk::ShowInterstitial(const std::string& adUnitId, const std::string&, const std::string&) {
  using C = MaxSdkCallbacks::Interstitial;
  // The order matters: TakeReady goes first, so a unit that is not ready never reaches the
  // presenter. A ready ad is spent even when the presenter refuses, and both cases raise the
  // display failure below.
  const bool up = TakeReady(&State::interstitialReady, adUnitId) &&
                  PresentFullScreen(
                      kNet, KitFormat::Interstitial,
                      [adUnitId] {
                        C::OnAdDisplayedEvent.Raise(adUnitId, AdInfo{adUnitId});
                        C::OnAdRevenuePaidEvent.Raise(adUnitId, AdInfo{adUnitId, "AppLovin", 0.001});
                      },
                      [adUnitId](bool) { C::OnAdHiddenEvent.Raise(adUnitId, AdInfo{adUnitId}); });
  if (!up)
    WorkerFor(kNet).After(0, [adUnitId] {
      C::OnAdDisplayFailedEvent.Raise(adUnitId, ErrorInfo{-23, "The ad could not be displayed"}, AdInfo{adUnitId});
    });
}

void MaxSdk::LoadRewardedAd(const std::string& adUnitId) {
  LoadFullScreen(adUnitId, KitFormat::Rewarded, &State::rewardedReady, MaxSdkCallbacks::Rewarded::OnAdLoadedEvent,
                 MaxSdkCallbacks::Rewarded::OnAdLoadFailedEvent);
}

bool MaxSdk::IsRewardedAdReady(const std::string& adUnitId) { return IsReady(&State::rewardedReady, adUnitId); }

void MaxSdk::ShowRewardedAd(const std::string& adUnitId, const std::string&, const std::string&) {
  using C = MaxSdkCallbacks::Rewarded;
  const bool up = TakeReady(&State::rewardedReady, adUnitId) &&
                  PresentFullScreen(
                      kNet, KitFormat::Rewarded,
                      [adUnitId] {
                        C::OnAdDisplayedEvent.Raise(adUnitId, AdInfo{adUnitId});
                        // The impression is paid whether or not the viewer stays to the end.
                        C::OnAdRevenuePaidEvent.Raise(adUnitId, AdInfo{adUnitId, "AppLovin", 0.01});
                      },
                      [adUnitId](bool completed) {
                        // The reward comes before the hidden event, so a listener that acts on
                        // OnAdHiddenEvent can already count it. Leaving early raises the hidden
                        // event alone.
                        if (completed) C::OnAdReceivedRewardEvent.Raise(adUnitId, Reward{}, AdInfo{adUnitId});
                        C::OnAdHiddenEvent.Raise(adUnitId, AdInfo{adUnitId});
                      });
  if (!up)
    WorkerFor(kNet).After(0, [adUnitId] {
      C::OnAdDisplayFailedEvent.Raise(adUnitId, ErrorInfo{-23, "The ad could not be displayed"}, AdInfo{adUnitId});
    });
}

}  // namespace engine::adkits::max
