/*
 * Simulates AdMob's asynchronous ads. A load is judged at once by LoadOutcome, but its answer is
 * delivered through the network's worker after the drawn latency, as a banner event or, for
 * full-screen ads, as a callback holding a new ad object. Banner changes are made under the view's
 * mutex and passed to the presenter by Sync once it is released. A full-screen ad is spent by its
 * first Show, so another showing needs another load.
 */
#include "platform/adkits/admob_kit.h"

#include <atomic>

#include "platform/adkits/id_forms.h"
#include "platform/adkits/kit_common.h"
#include "platform/adkits/presenter.h"
#include "platform/adkits/sandbox.h"

namespace engine::adkits::admob {
namespace {

constexpr KitNetwork kNet = KitNetwork::Admob;
std::atomic<bool> g_initialized{false};

// Registers the reset during static initialisation; the bool exists only to carry that call.
const bool kResetRegistered = [] {
  RegisterKitReset([] { g_initialized = false; });
  return true;
}();

// What the network answers a load: nothing (it fills) or its error.
std::optional<AdError> LoadOutcome(const std::string& id, KitFormat format, Sandbox::Draw& draw) {
  (void)kResetRegistered;
  // Drawn before any check, because callers use draw.latency for failures too.
  draw = Sandbox::DrawLoad(kNet, format);
  // The order of the checks is their precedence: a malformed id while offline gives code 1, not 2.
  if (!IsAdmobAdUnitId(id))
    return AdError{
        1, "Invalid request: the ad unit id \"" + id + "\" is not of the form ca-app-pub-<16 digits>/<10 digits>"};
  if (Sandbox::policy().of(kNet).offline) return AdError{2, "Network error: the network is offline"};
  if (!draw.fill) return AdError{3, "No fill"};
  return std::nullopt;
}

template <class Ad>
void LoadFullScreen(const std::string& adUnitId, const AdRequest& request, KitFormat format,
                    std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> callback) {
  Sandbox::Draw draw;
  auto error = LoadOutcome(adUnitId, format, draw);
  auto keywords = request.keywords;
  WorkerFor(kNet).After(draw.latency, [adUnitId, error, keywords, callback = std::move(callback)] {
    if (!callback) return;
    if (error) {
      callback(nullptr, error);
    } else {
      callback(std::make_shared<Ad>(adUnitId, keywords), std::nullopt);
    }
  });
}

}  // namespace

void MobileAds::Initialize(std::function<void()> onComplete) {
  WorkerFor(kNet).After(0.1, [onComplete = std::move(onComplete)] {
    // Set before the callback, so initialized() is already true inside it.
    g_initialized = true;
    if (onComplete) onComplete();
  });
}

bool MobileAds::initialized() { return g_initialized; }

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, AdPosition position) {
  auto view = std::make_shared<BannerView>(std::move(adUnitId), size, position);
  // visible_ starts true, so the presenter has to learn of the new view here, before any load.
  view->Sync();
  return view;
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

void BannerView::LoadAd(const AdRequest& request) {
  Sandbox::Draw draw;
  auto error = LoadOutcome(adUnitId_, KitFormat::Banner, draw);
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    keywords_ = request.keywords;
  }
  // A weak pointer lets a pending load expire with its view instead of keeping it alive; the
  // answer is then dropped.
  std::weak_ptr<BannerView> weak = weak_from_this();
  WorkerFor(kNet).After(draw.latency, [weak, error] {
    auto self = weak.lock();
    if (!self) return;
    {
      std::lock_guard lock(self->mutex_);
      if (self->destroyed_) return;
      self->loaded_ = !error;
    }
    // Raised with the mutex released, so a listener can call loaded() or Hide(), which lock it.
    if (error) {
      self->OnBannerAdLoadFailed.Raise(*error);
    } else {
      self->OnBannerAdLoaded.Raise();
    }
  });
}

void BannerView::Show() {
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    visible_ = true;
  }
  Sync();
}

void BannerView::Hide() {
  {
    std::lock_guard lock(mutex_);
    visible_ = false;
  }
  Sync();
}

void BannerView::Destroy() {
  {
    std::lock_guard lock(mutex_);
    // Final: nothing sets destroyed_ back, so a later Show or LoadAd leaves the view as it is.
    destroyed_ = true;
    visible_ = false;
    loaded_ = false;
  }
  Sync();
  OnBannerAdLoaded.Clear();
  OnBannerAdLoadFailed.Clear();
}

// Takes the non-recursive mutex itself, so callers must release it first. position_ needs no lock
// because only the constructor sets it.
void BannerView::Sync() {
  bool visible = false;
  {
    std::lock_guard lock(mutex_);
    visible = visible_ && !destroyed_;
  }
  Presenter::SetBanner(kNet, visible, position_ == AdPosition::Top);
}

bool BannerView::visible() const {
  std::lock_guard lock(mutex_);
  return visible_ && !destroyed_;
}
bool BannerView::loaded() const {
  std::lock_guard lock(mutex_);
  return loaded_;
}
bool BannerView::destroyed() const {
  std::lock_guard lock(mutex_);
  return destroyed_;
}
std::set<std::string> BannerView::lastKeywords() const {
  std::lock_guard lock(mutex_);
  return keywords_;
}

bool FullScreenAdBase::CanShowAd() const {
  std::lock_guard lock(mutex_);
  return !used_ && !destroyed_;
}

void FullScreenAdBase::Destroy() {
  std::lock_guard lock(mutex_);
  destroyed_ = true;
}

// Tests and marks in one locked step, so of two concurrent shows only one gets true.
bool FullScreenAdBase::TakeForShow() {
  std::lock_guard lock(mutex_);
  if (used_ || destroyed_) return false;
  used_ = true;
  return true;
}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
  LoadFullScreen<InterstitialAd>(adUnitId, request, KitFormat::Interstitial, std::move(callback));
}

void InterstitialAd::Show() {
  // Held by the callbacks below, so the ad outlives the caller's pointer. shared_from_this
  // requires that a shared_ptr already owns the ad.
  auto self = shared_from_this();
  if (!TakeForShow()) {
    WorkerFor(kNet).After(0, [self] {
      self->OnAdFullScreenContentFailed.Raise(AdError{0, "The ad was already used"});
    });
    return;
  }
  const bool up = PresentFullScreen(
      kNet, KitFormat::Interstitial, [self] { self->OnAdFullScreenContentOpened.Raise(); },
      [self](bool) { self->OnAdFullScreenContentClosed.Raise(); });
  // The ad is already marked used here, so a refused presentation cannot be retried with the same
  // object.
  if (!up)
    WorkerFor(kNet).After(0, [self] {
      self->OnAdFullScreenContentFailed.Raise(AdError{0, "The ad could not be shown"});
    });
}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
  LoadFullScreen<RewardedAd>(adUnitId, request, KitFormat::Rewarded, std::move(callback));
}

void RewardedAd::Show(std::function<void(Reward)> onUserEarnedReward) {
  auto self = shared_from_this();
  if (!TakeForShow()) {
    WorkerFor(kNet).After(0, [self] {
      self->OnAdFullScreenContentFailed.Raise(AdError{0, "The ad was already used"});
    });
    return;
  }
  const bool up = PresentFullScreen(
      kNet, KitFormat::Rewarded, [self] { self->OnAdFullScreenContentOpened.Raise(); },
      [self, earned = std::move(onUserEarnedReward)](bool completed) {
        // Closing early gives completed = false, and the closed event is raised without a reward.
        // An empty callback is skipped as well.
        if (completed && earned) earned(Reward{});
        self->OnAdFullScreenContentClosed.Raise();
      });
  if (!up)
    WorkerFor(kNet).After(0, [self] {
      self->OnAdFullScreenContentFailed.Raise(AdError{0, "The ad could not be shown"});
    });
}

}  // namespace engine::adkits::admob
