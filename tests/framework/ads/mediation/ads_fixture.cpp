/*
 * Records the ad events raised while a test runs and starts the settings scene the tests act on.
 * The subscription made in SetUp fills events_, which Events filters by format and kind and
 * Networks reduces to network names, both in the order of arrival. A scene has to be started
 * before Ads() is used, since that dereferences the manager. SlotCounter hooks the manager's
 * static callback record instead and unhooks itself when destroyed.
 */
#include "tests/framework/ads/mediation/ads_fixture.h"

#include "framework/ads/config/json_server.h"

namespace test {

using CorvaneGames::AdsManager::AdEvents;

void AdsRun::SetUp() {
  KitRun::SetUp();
  token_ = AdEvents::Subscribe([this](const AdEvent& e) { events_.push_back(e); });
}

void AdsRun::TearDown() {
  // The subscription captures this, so it ends before the base teardown; events raised by that
  // teardown are not recorded.
  AdEvents::Unsubscribe(token_);
  KitRun::TearDown();
}

AdsRun::AdsManager* AdsRun::StartAds(const std::function<void(AdsSettings&)>& configure) {
  initialized = 0;
  // Hooked before the scene starts, so an early report is counted too.
  AdsManager::CallBack.OnInitailizeComplete.Add([this] { ++initialized; });
  StartScene([&] {
    auto* settings = engine::GameObject::Create("Ads Settings")->AddComponent<AdsSettings>();
    settings->ModeAds = AdsSettings::Mode::NoJson;
    settings->testAds = true;
    if (configure) configure(*settings);
  });
  Frames(2);  // the settings add the manager at their start, the manager its adapters at its own
  if (!ServerUnits{}.settings.ads.NoAdsMode.get()) Until([this] { return initialized >= 3; }, 2);
  return AdsManager::instance.get();
}

std::vector<AdsRun::AdEvent> AdsRun::Events(AdFormat format, std::string_view event) const {
  std::vector<AdEvent> out;
  const std::string name(CorvaneGames::AdsManager::FormatName(format));
  for (const AdEvent& e : events_)
    if (e.format == name && (event.empty() || e.event == event)) out.push_back(e);
  return out;
}

std::vector<std::string> AdsRun::Networks(AdFormat format, std::string_view event) const {
  std::vector<std::string> out;
  for (const AdEvent& e : Events(format, event)) out.push_back(e.network);
  return out;
}

SlotCounter::SlotCounter() {
  auto& cb = CorvaneGames::AdsManager::AdsManager::CallBack;
  auto watch = [this](engine::Event<>& slot, int& count, const char* name) {
    // The hook keeps references into this object, so a counter must stay where it was constructed:
    // a copy would leave the hooks counting in the original.
    const uint64_t token = slot.Add([&count, name, this] {
      ++count;
      order.emplace_back(name);
    });
    // Each removal keeps its own slot and token, so the destructor needs no second list of slots.
    remove_.push_back([&slot, token] { slot.Remove(token); });
  };
  watch(cb.OnInitailizeComplete, initialize, "OnInitailizeComplete");
  watch(cb.Reward.OnClosed, rewardClosed, "Reward.OnClosed");
  watch(cb.Reward.OnFailedLoad, rewardFailedLoad, "Reward.OnFailedLoad");
  watch(cb.Reward.OnLoaded, rewardLoaded, "Reward.OnLoaded");
  watch(cb.Reward.OnFailedShow, rewardFailedShow, "Reward.OnFailedShow");
  watch(cb.Reward.OnEarned, rewardEarned, "Reward.OnEarned");
  watch(cb.Reward.OnFailedShowBackup, rewardBackup, "Reward.OnFailedShowBackup");
  watch(cb.Interstitial.OnClosed, intersClosed, "Interstitial.OnClosed");
  watch(cb.Interstitial.OnFailedShow, intersFailedShow, "Interstitial.OnFailedShow");
  watch(cb.Banner.OnFailedShow, bannerFailedShow, "Banner.OnFailedShow");
  watch(cb.Banner.OnBannerCondition, bannerCondition, "Banner.OnBannerCondition");
  watch(cb.Banner.OnDestroy, bannerDestroy, "Banner.OnDestroy");
}

SlotCounter::~SlotCounter() {
  for (auto& r : remove_) r();
}

int SlotCounter::total() const { return static_cast<int>(order.size()); }

}  // namespace test
