/*
 * Keeps the single full-screen view and the banner strips, and turns presses, keys or headless
 * ticks into an outcome. Show and ShowConsentForm refuse while either view is up; CloseAd and
 * AnswerConsent are the paths that end a view with a result. Both clear the state before calling
 * out, so a callback finds the screen free and may open the next view. Cover listeners hear of the
 * change before the ad's or form's own callback does.
 */
#include "platform/adkits/presenter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/adkits/kit_worker.h"
#include "platform/adkits/sandbox.h"

namespace engine::adkits {
namespace {

struct State {
  std::optional<FullScreenAd> ad;
  std::function<void(bool)> consent;  // set while the form is up
  Presenter::ConsentFocus consentFocus = Presenter::ConsentFocus::None;
  double shownAt = 0;
  std::vector<Presenter::BannerStrip> banners;
  std::vector<std::pair<uint64_t, std::function<void(bool)>>> coverListeners;
  uint64_t nextToken = 0;
};

State& S() {
  static auto* s = new State();
  return *s;
}

void NotifyCover(bool covering) {
  // A copy is walked so that a listener may add or remove listeners; one removed during the round
  // is still called in it.
  const auto listeners = S().coverListeners;
  for (const auto& [token, fn] : listeners) fn(covering);
}

void CloseAd(bool completed) {
  State& s = S();
  if (!s.ad) return;
  FullScreenAd ad = std::move(*s.ad);
  s.ad.reset();
  NotifyCover(false);
  if (ad.onClosed) ad.onClosed(completed);
}

double Elapsed() { return SandboxClock::Now() - S().shownAt; }

}  // namespace

bool Presenter::covering() { return S().ad.has_value() || static_cast<bool>(S().consent); }

bool Presenter::Show(FullScreenAd ad) {
  State& s = S();
  if (covering()) return false;
  s.shownAt = SandboxClock::Now();
  // Copied before the move empties ad, and held locally because a cover listener could close the
  // ad and destroy the stored one.
  auto onShown = ad.onShown;
  s.ad = std::move(ad);
  NotifyCover(true);
  if (onShown) onShown();
  return true;
}

bool Presenter::ShowConsentForm(std::function<void(bool)> onAnswer) {
  State& s = S();
  if (covering() || !onAnswer) return false;
  s.shownAt = SandboxClock::Now();
  s.consent = std::move(onAnswer);
  s.consentFocus = ConsentFocus::None;
  NotifyCover(true);
  return true;
}

uint64_t Presenter::AddCoverListener(std::function<void(bool)> listener) {
  State& s = S();
  s.coverListeners.emplace_back(++s.nextToken, std::move(listener));
  return s.nextToken;
}

void Presenter::RemoveCoverListener(uint64_t token) {
  std::erase_if(S().coverListeners, [token](const auto& l) { return l.first == token; });
}

void Presenter::SetBanner(KitNetwork network, bool visible, bool top) {
  auto& banners = S().banners;
  // Dropping the old strip first keeps one per network, so a repeated call only changes the edge
  // and moves the strip to the end of the list.
  std::erase_if(banners, [network](const BannerStrip& b) { return b.network == network; });
  if (visible) banners.push_back({network, top});
}

void Presenter::RemoveBanner(KitNetwork network) { SetBanner(network, false, false); }

void Presenter::Tick(double /*now*/) {
  State& s = S();
  if (!Sandbox::headless()) return;
  if (s.consent) {
    AnswerConsent(Sandbox::policy().consentAgree);
    return;
  }
  // With watchSeconds 2 and a show at 10.0, the first tick at 12.0 or later closes the ad; an
  // outcome of Skip reports completed as false.
  if (s.ad && Elapsed() >= s.ad->watchSeconds) CloseAd(s.ad->outcome == FormatPolicy::Show::Complete);
}

void Presenter::PressClose() {
  State& s = S();
  if (!s.ad) return;
  const bool rewarded = s.ad->format == KitFormat::Rewarded;
  // A rewarded ad closed after 4.9 s reports false and after 5.0 s true; other formats report true
  // however early they close.
  CloseAd(!rewarded || Elapsed() >= kRewardCountdown);
}

void Presenter::AnswerConsent(bool agreed) {
  State& s = S();
  if (!s.consent) return;
  auto answer = std::move(s.consent);
  // A moved-from std::function has no guaranteed value, so it is cleared by hand; covering() tests
  // it.
  s.consent = nullptr;
  s.consentFocus = ConsentFocus::None;
  NotifyCover(false);
  answer(agreed);
}

void Presenter::MoveConsentFocus(bool towardsAgree) {
  State& s = S();
  if (!s.consent) return;
  if (s.consentFocus == ConsentFocus::None) {
    s.consentFocus = ConsentFocus::Refuse;
    return;
  }
  s.consentFocus = towardsAgree ? ConsentFocus::Agree : ConsentFocus::Refuse;
}

void Presenter::PressConsentFocus() {
  State& s = S();
  if (!s.consent) return;
  switch (s.consentFocus) {
    case ConsentFocus::None:
      s.consentFocus = ConsentFocus::Refuse;
      break;
    case ConsentFocus::Agree:
      AnswerConsent(true);
      break;
    case ConsentFocus::Refuse:
      AnswerConsent(false);
      break;
  }
}

// Sizes below 1 are raised to 1. At 1280 x 720 the close control is 64.8 square at x 1193.6, y
// 21.6, and the buttons are 281.6 x 72 at y 468, agree from x 332.8 and refuse from 665.6.
Presenter::Layout Presenter::LayoutFor(int width, int height) {
  const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
  const float unit = std::min(w, h);
  Layout l;
  const float side = std::max(32.0f, unit * 0.09f), margin = unit * 0.03f;
  l.close = {w - side - margin, margin, side, side};
  l.panel = {w * 0.15f, h * 0.2f, w * 0.7f, h * 0.6f};
  const float bw = w * 0.22f, bh = std::max(32.0f, h * 0.1f), by = l.panel.y + l.panel.h - bh - h * 0.05f;
  l.agree = {w * 0.5f - bw - w * 0.02f, by, bw, bh};
  l.refuse = {w * 0.5f + w * 0.02f, by, bw, bh};
  return l;
}

bool Presenter::Press(float x, float y, int width, int height) {
  State& s = S();
  if (!covering()) return false;
  const Layout l = LayoutFor(width, height);
  if (s.consent) {
    if (l.agree.Contains(x, y)) AnswerConsent(true);
    if (l.refuse.Contains(x, y)) AnswerConsent(false);
  } else if (l.close.Contains(x, y)) {
    PressClose();
  }
  // A press that misses the controls is still taken, so it never falls through to the game.
  return true;
}

Presenter::View Presenter::Current() {
  const State& s = S();
  View v;
  v.banners = s.banners;
  if (s.consent) {
    v.kind = Kind::Consent;
    v.consentFocus = s.consentFocus;
  } else if (s.ad) {
    v.kind = Kind::Ad;
    v.network = s.ad->network;
    v.format = s.ad->format;
    // Rounding up keeps the display in step with PressClose: after 4.2 s the remaining 0.8 shows
    // as 1, and 0 appears only when the reward is due.
    if (s.ad->format == KitFormat::Rewarded)
      v.countdown = static_cast<int>(std::ceil(std::max(0.0, kRewardCountdown - Elapsed())));
  }
  return v;
}

void Presenter::Reset() {
  State& s = S();
  // Read before clearing, so cover listeners hear false only if a view was up. The ad's and the
  // form's own callbacks are dropped uncalled.
  const bool was = covering();
  s.ad.reset();
  s.consent = nullptr;
  s.consentFocus = ConsentFocus::None;
  s.banners.clear();
  if (was) NotifyCover(false);
}

}  // namespace engine::adkits
