#pragma once
// Sandbox of the AdMob network's kit: initialisation, banner views,
// interstitial and rewarded ads and ad requests with keywords. Loads and
// initialisation complete on the kit's own thread, and every event and
// completion callback is called there; callers post to their own thread.
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/adkits/kit_worker.h"

namespace engine::adkits::admob {

struct AdError {
  int code = 0;  // 0 internal error, 1 invalid request, 2 network error, 3 no fill
  std::string message;
};

struct AdRequest {
  std::set<std::string> keywords;
};

class MobileAds {
 public:
  static void Initialize(std::function<void()> onComplete);
  static bool initialized();
};

enum class AdPosition { Top, Bottom };
struct AdSize {
  int width = 320;
  int height = 50;
  static AdSize Banner() { return {}; }
};

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);

  KitEvent<> OnBannerAdLoaded;
  KitEvent<AdError> OnBannerAdLoadFailed;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  bool visible() const;
  bool loaded() const;
  bool destroyed() const;
  AdPosition position() const { return position_; }
  const std::string& adUnitId() const { return adUnitId_; }
  std::set<std::string> lastKeywords() const;

  BannerView(std::string adUnitId, AdSize size, AdPosition position);

 private:
  void Sync();
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  mutable std::mutex mutex_;
  bool visible_ = true;  // a new view shows itself, as the network's does
  bool loaded_ = false;
  bool destroyed_ = false;
  std::set<std::string> keywords_;
};

struct Reward {
  std::string type = "coins";
  double amount = 1;
};

// Interstitial and rewarded ads: held once loaded, shown once.
class FullScreenAdBase {
 public:
  KitEvent<> OnAdFullScreenContentOpened;
  KitEvent<> OnAdFullScreenContentClosed;
  KitEvent<AdError> OnAdFullScreenContentFailed;

  bool CanShowAd() const;
  void Destroy();
  const std::string& adUnitId() const { return adUnitId_; }
  const std::set<std::string>& keywords() const { return keywords_; }

 protected:
  FullScreenAdBase(std::string adUnitId, std::set<std::string> keywords)
      : adUnitId_(std::move(adUnitId)), keywords_(std::move(keywords)) {}
  // Marks the ad used; false when it could not be shown.
  bool TakeForShow();
  std::string adUnitId_;
  std::set<std::string> keywords_;
  mutable std::mutex mutex_;
  bool used_ = false;
  bool destroyed_ = false;
};

class InterstitialAd : public FullScreenAdBase, public std::enable_shared_from_this<InterstitialAd> {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
  void Show();

  InterstitialAd(std::string id, std::set<std::string> keywords)
      : FullScreenAdBase(std::move(id), std::move(keywords)) {}
};

class RewardedAd : public FullScreenAdBase, public std::enable_shared_from_this<RewardedAd> {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
  // `onUserEarnedReward` runs on the kit's thread, before the closed event,
  // only when the ad was watched to the end.
  void Show(std::function<void(Reward)> onUserEarnedReward);

  RewardedAd(std::string id, std::set<std::string> keywords) : FullScreenAdBase(std::move(id), std::move(keywords)) {}
};

}  // namespace engine::adkits::admob
