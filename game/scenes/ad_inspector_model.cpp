/*
 * Turns the stream of ad events into a short list of attempts, and reads order, consent, gates and
 * timers on demand from the ads manager, the network kits and the stored preferences. The
 * constructor notes the stored order, replays the recent events and then subscribes; from there
 * OnEvent drives everything that changes by itself. A single-source hold overwrites the stored
 * order, so Restore must run for each hold, whether from a finishing event, a new choice or the
 * destructor. A test ad is armed by RequestTestAd and shown from OnEvent.
 */
#include "game/scenes/ad_inspector_model.h"

#include <algorithm>

#include "framework/ads/config/ads_settings.h"
#include "framework/ads/config/server_units.h"
#include "framework/time/time_manager.h"
#include "platform/adkits/applovin_kit.h"
#include "platform/adkits/unity_kit.h"
#include "platform/core/time.h"
#include "platform/data/date_time.h"
#include "platform/prefs/prefs.h"

namespace inspector {

using CorvaneGames::AdsManager::AdEvents;
using CorvaneGames::AdsManager::AdsManager;
using CorvaneGames::AdsManager::FormatName;
namespace Name = CorvaneGames::AdsManager::AdEventName;

namespace {

// The format's enum value is the index into the per-format arrays, which have three entries, so
// the values must stay within 0 to 2.
size_t Slot(AdFormat f) { return static_cast<size_t>(f); }

// The pointers lead into units, so the caller must keep that object alive for as long as it uses
// them. They come in the order first, first backup, second backup.
std::array<const engine::StoredText*, 3> OrderKeys(const ServerUnits& units, AdFormat f) {
  const auto& ads = units.settings.ads;
  const auto& order = f == AdFormat::Banner ? ads.Banner : f == AdFormat::Interstitial ? ads.Interstitial : ads.Reward;
  return {&order.First, &order.Backup1, &order.Backup2};
}

bool IsAnswer(std::string_view event, const char* kind) {
  if (std::string_view(kind) == "load") return event == Name::kLoaded || event == Name::kLoadFailed;
  return event == Name::kShown || event == Name::kShowFailed;
}

}  // namespace

const char* OrderSourceText(OrderSource source) {
  switch (source) {
    case OrderSource::DownloadedThisRun:
      return "downloaded this run";
    case OrderSource::StoredEarlier:
      return "stored by an earlier run";
    case OrderSource::Defaults:
      break;
  }
  return "defaults";
}

// The stored texts are noted before anything here can overwrite them; OrderOf later compares
// against them. The replay cannot show an ad or restore an order, since nothing is armed or held
// yet.
Model::Model() {
  const ServerUnits units;
  for (AdFormat f : kFormats) {
    const auto keys = OrderKeys(units, f);
    for (size_t i = 0; i < 3; ++i) atStart_[Slot(f)][i] = {engine::Prefs::HasKey(keys[i]->key()), keys[i]->get()};
  }
  // Events from before the inspector existed still count.
  for (const AdEvent& e : AdEvents::Recent()) OnEvent(e);
  token_ = AdEvents::Subscribe([this](const AdEvent& e) { OnEvent(e); });
}

// Unsubscribing comes first because the callback holds this object. Restoring then keeps a hold
// from outliving the inspector in the stored settings.
Model::~Model() {
  AdEvents::Unsubscribe(token_);
  for (AdFormat f : kFormats) Restore(f);
}

// Searches from the newest entry back, so an answer goes to the latest matching request. With
// pendingOnly, entries with a latency are passed over as already answered.
Attempt* Model::Latest(const AdEvent& e, const char* kind, bool pendingOnly) {
  for (auto it = attempts_.rbegin(); it != attempts_.rend(); ++it) {
    if (it->format != e.format || it->network != e.network || it->kind != kind) continue;
    if (pendingOnly && it->latency >= 0) continue;
    return &*it;
  }
  return nullptr;
}

void Model::Complete(Attempt& a, const AdEvent& e) {
  a.outcome = e.event;
  // A request at 10.0 answered at 12.5 gives 2.5. The floor of 0 matters because a negative
  // latency would leave the entry counted as pending.
  a.latency = std::max(0.0, e.t - a.t);
}

void Model::OnEvent(const AdEvent& e) {
  // Consent reports are no attempts: the latest one per network replaces the one before, and the
  // rest of the handler is skipped.
  if (e.event == "consent") {
    auto it =
        std::find_if(consentTold_.begin(), consentTold_.end(), [&](const auto& p) { return p.first == e.network; });
    if (it == consentTold_.end()) {
      consentTold_.emplace_back(e.network, e.detail);
    } else {
      it->second = e.detail;
    }
    return;
  }
  auto push = [&](const char* kind, std::string outcome) -> Attempt& {
    // A new entry starts with latency -1, which marks it as pending. Trimming takes from the
    // front, so the returned reference to the newest entry stays valid.
    attempts_.push_back(Attempt{e.t, e.format, e.network, kind, std::move(outcome), -1});
    while (attempts_.size() > kMaxAttempts) attempts_.pop_front();
    return attempts_.back();
  };
  if (e.event == Name::kLoadRequest) {
    push("load", "pending");
  } else if (e.event == Name::kShowRequest) {
    push("show", "pending");
  } else if (IsAnswer(e.event, "load") || IsAnswer(e.event, "show")) {
    const char* kind = IsAnswer(e.event, "load") ? "load" : "show";
    Attempt* a = Latest(e, kind, true);
    if (a) {
      Complete(*a, e);
    } else {
      push(kind, e.event);  // an answer whose request came before the stream began
    }
  } else if (e.event == Name::kClosed || e.event == Name::kEarned) {
    // The show has usually been answered by now, so answered entries are searched too, and the
    // event is added to the outcome instead of replacing it.
    if (Attempt* a = Latest(e, "show", false)) {
      a->outcome += ", " + e.event;
    } else {
      push("show", e.event);
    }
  } else if (e.event == Name::kOrderExhausted) {
    push("order", e.event).latency = 0;
  }

  // A held format goes back to its stored order once its request has run its course.
  for (AdFormat f : kFormats) {
    // Events are matched by format alone here. A banner is done once shown, while the other
    // formats wait for the close; an exhausted order ends the hold for all of them.
    if (!held_[Slot(f)] || e.format != FormatName(f)) continue;
    const bool over = e.event == Name::kOrderExhausted || e.event == Name::kClosed ||
                      (f == AdFormat::Banner && e.event == Name::kShown);
    if (over) Restore(f);
  }
  // A test ad is shown as soon as it has loaded.
  for (AdFormat f : kFormats) {
    if (!showWhenLoaded_[Slot(f)] || e.format != FormatName(f)) continue;
    // A request nobody filled in time is given up, so a later load shows nothing by surprise.
    if (e.t - armedAt_[Slot(f)] > kTestAdPatience) {
      showWhenLoaded_[Slot(f)] = false;
      continue;
    }
    // Only the held network's failure ends the wait. Without a hold the flag stays up, because a
    // backup network may still deliver.
    if (e.event == Name::kLoadFailed && held_[Slot(f)] && e.network == held_[Slot(f)]->network)
      showWhenLoaded_[Slot(f)] = false;
    if (e.event != Name::kLoaded) continue;
    // Held to one network, the test ad waits for that network's own fill.
    if (held_[Slot(f)] && e.network != held_[Slot(f)]->network) continue;
    // Lowered before the show call, so an event arriving during that call cannot start a second
    // show.
    showWhenLoaded_[Slot(f)] = false;
    if (auto* ads = AdsManager::instance.get()) {
      if (f == AdFormat::Banner) ads->ShowBanner();
      if (f == AdFormat::Interstitial) ads->ShowInterstitial();
      if (f == AdFormat::Rewarded) ads->ShowReward();
    }
  }
}

std::array<OrderStep, 3> Model::OrderOf(AdFormat format) const {
  const auto order = AdsManager::OrderOf(format);
  const bool told = static_cast<bool>(downloadedThisRun);
  const bool fresh = told && downloadedThisRun();
  std::array<OrderStep, 3> steps;
  for (size_t i = 0; i < 3; ++i) {
    const Seen& seen = atStart_[Slot(format)][i];
    // Used only when downloadedThisRun is not set. A step stored as "UNITY" at the start and as
    // "ADMOB" now counts as changed, as does one that was absent then.
    const bool changed = !seen.existed || seen.text != order[i].stored;
    steps[i].network = order[i].network;
    steps[i].stored = order[i].stored;
    steps[i].source = !order[i].fromStore        ? OrderSource::Defaults
                      : (told ? fresh : changed) ? OrderSource::DownloadedThisRun
                                                 : OrderSource::StoredEarlier;
  }
  return steps;
}

std::vector<CorvaneGames::AdsManager::AdapterState> Model::Adapters() const { return AdsManager::AdapterStates(); }

bool Model::testMode() const {
  // The live settings object wins; the stored value answers only while there is none.
  if (auto* settings = AdsSettings::instance.get()) return settings->testAds;
  return ServerUnits{}.settings.ads.TestAds.get();
}

std::string Model::consentText() const { return AdsManager::ConsentText(); }

std::string Model::ConsentToldTo(const std::string& network) const {
  // A reported event takes precedence over the kit's own state, which is read further down only if
  // the network's adapter exists.
  for (const auto& [who, what] : consentTold_)
    if (who == network) return what;
  // What the network's kit holds, as its adapter told it at its start.
  bool present = false;
  for (const auto& a : AdsManager::AdapterStates()) present = present || (a.network == network && a.present);
  if (!present) return {};
  auto yes = [](bool b) { return std::string(b ? "true" : "false"); };
  if (network == "APPLOVIN") {
    namespace max = engine::adkits::max;
    return "SetHasUserConsent(" + yes(max::MaxSdk::HasUserConsent()) + "), age restricted " +
           yes(max::MaxSdk::IsAgeRestrictedUser()) + ", do not sell " + yes(max::MaxSdk::IsDoNotSell());
  }
  if (network == "UNITY") {
    using engine::adkits::unity::Advertisement;
    return "gdpr.consent=" + Advertisement::MetaDataValue("gdpr", "consent") +
           ", privacy.useroveragelimit=" + Advertisement::MetaDataValue("privacy", "useroveragelimit");
  }
  if (network == "ADMOB") return "its consent form's answer (reads the purpose consents itself)";
  return {};
}

// Both gates are listed even without an ads manager, then as unused, open and with 0 seconds left.
std::vector<Gate> Model::Gates() const {
  std::vector<Gate> gates;
  const AdsManager* ads = AdsManager::instance.get();
  gates.push_back({"banner", ads && ads->useBannerTime, ads && ads->timeBanner, ads ? ads->bannerTime : 0.0f});
  gates.push_back({"interstitial", ads && ads->useIntersTime, ads && ads->timeInters, ads ? ads->intersTime : 0.0f});
  return gates;
}

std::vector<Timer> Model::Timers() const {
  std::vector<Timer> timers;
  auto* manager = CorvaneGames::TimeManager::TimeManager::instance.get();
  if (!manager) return timers;
  for (const auto& t : manager->TimeWait) {
    // An idle timer shows its full length. A running countdown is tested before a cooldown and
    // wins if both are marked as started.
    Timer timer{t.name, "idle", t.timeCal()};
    if (t.startTimeCoroutine().get()) {
      timer.kind = "countdown";
      timer.secondsLeft = t.timeCoroutine().get();
    } else if (t.startTime().get()) {
      timer.kind = "cooldown";
      if (auto start = engine::DateTime::Parse(t.timeLoop().get())) {
        // A 60 second cooldown begun 45 seconds ago has 15 left; after 80 seconds the -20 becomes
        // 0. The upper bound covers a clock set back since the start. If the stored start cannot
        // be parsed, the full length stays.
        const double left = t.timeCal() - engine::SecondsBetween(*start, engine::Clock::Now());
        timer.secondsLeft = static_cast<float>(std::clamp(left, 0.0, static_cast<double>(t.timeCal())));
      }
    }
    timers.push_back(std::move(timer));
  }
  return timers;
}

void Model::SetSingleSource(AdFormat format, const std::string& network) {
  // Any earlier hold is lifted first. Otherwise going from ADMOB to APPLOVIN would save ADMOB as
  // the order to put back, and the real one would be lost.
  Restore(format);
  if (network.empty()) return;
  const ServerUnits units;
  Held held;
  held.network = network;
  const auto keys = OrderKeys(units, format);
  for (size_t i = 0; i < 3; ++i) {
    held.existed[i] = engine::Prefs::HasKey(keys[i]->key());
    held.saved[i] = keys[i]->get();
    // All three steps get the same network, so a failed first choice has no other network to fall
    // back on.
    keys[i]->set(network);
  }
  held_[Slot(format)] = std::move(held);
}

std::string Model::singleSource(AdFormat format) const {
  const auto& held = held_[Slot(format)];
  return held ? held->network : std::string();
}

void Model::Restore(AdFormat format) {
  auto& held = held_[Slot(format)];
  if (!held) return;
  const ServerUnits units;
  const auto keys = OrderKeys(units, format);
  for (size_t i = 0; i < 3; ++i) {
    // A step that had no key before the hold is deleted, not written back, so that it counts as
    // absent again instead of as a stored order.
    if (held->existed[i]) {
      keys[i]->set(held->saved[i]);
    } else {
      engine::Prefs::DeleteKey(keys[i]->key());
    }
  }
  held.reset();
}

void Model::RequestTestAd(AdFormat format) {
  auto* ads = AdsManager::instance.get();
  if (!ads) return;
  // Armed before the load call, so a load event that arrives during the call is not missed. Asking
  // again restarts the 30 seconds. Without an ads manager nothing is armed.
  showWhenLoaded_[Slot(format)] = true;
  armedAt_[Slot(format)] = engine::Time::unscaledTime();
  if (format == AdFormat::Banner) ads->LoadBanner(CorvaneGames::AdsManager::Posision::BOTTOM);
  if (format == AdFormat::Interstitial) ads->LoadInterstitial();
  if (format == AdFormat::Rewarded) ads->LoadReward();
}

}  // namespace inspector
