#pragma once
// A fresh run with the ad settings (without a document), the mediation
// manager and its three adapters over the sandbox kits, headless, and a record
// of every ad event.
#include <functional>
#include <string>
#include <vector>

#include "framework/ads/config/ads_settings.h"
#include "framework/ads/mediation/ads_manager.h"
#include "tests/platform/adkits/kit_fixture.h"

namespace test {

class AdsRun : public KitRun {
 protected:
  using AdsManager = CorvaneGames::AdsManager::AdsManager;
  using AdFormat = CorvaneGames::AdsManager::AdFormat;
  using AdEvent = CorvaneGames::AdsManager::AdEvent;

  void SetUp() override;
  void TearDown() override;

  // Starts the first scene with the ad settings; `configure` sets them before
  // they wake. Waits for the networks to report themselves initialized
  // (unless no-ads mode keeps them away). Returns the manager.
  AdsManager* StartAds(const std::function<void(AdsSettings&)>& configure = {});
  static AdsManager& Ads() { return *AdsManager::instance; }

  // The recorded events of one format (and one kind, when given).
  std::vector<AdEvent> Events(AdFormat format, std::string_view event = {}) const;
  // The networks of those events, in order.
  std::vector<std::string> Networks(AdFormat format, std::string_view event) const;
  void ClearEvents() { events_.clear(); }

  int initialized = 0;

 private:
  std::vector<AdEvent> events_;
  uint64_t token_ = 0;
};

// Counts raises of every slot of the callback record (added beside whoever
// owns the slot).
struct SlotCounter {
  SlotCounter();
  ~SlotCounter();
  int total() const;
  int initialize = 0, rewardClosed = 0, rewardFailedLoad = 0, rewardLoaded = 0, rewardFailedShow = 0, rewardEarned = 0,
      rewardBackup = 0, intersClosed = 0, intersFailedShow = 0, bannerFailedShow = 0, bannerCondition = 0,
      bannerDestroy = 0;
  std::vector<std::string> order;  // slot names in the order raised

 private:
  std::vector<std::function<void()>> remove_;
};

}  // namespace test
