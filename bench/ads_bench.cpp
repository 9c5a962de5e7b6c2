// What the mediation costs the frame it runs in, with the networks' own
// latency out of the picture: one decision of the interstitial order that
// runs through all three steps (each network answers at once that it has
// nothing, the store is read at every step, every step is traced), and one
// raise of a callback slot with a listener. A frame is 16.7 ms.
#include <benchmark/benchmark.h>

#include "framework/ads/admob/admob_ads.h"
#include "framework/ads/config/ads_settings.h"
#include "framework/ads/mediation/ads_manager.h"
#include "platform/adkits/sandbox.h"
#include "platform/core/all.h"
#include "platform/prefs/prefs.h"

namespace {

using CorvaneGames::AdsManager::AdsManager;

AdsManager* Manager() {
  static AdsManager* manager = [] {
    engine::Debug::SetSink([](engine::LogLevel, std::string_view) {});
    engine::Prefs::UseMemory();
    // Two networks that answer a show at once; the third step asks the first again.
    engine::Prefs::SetString("Interstitial Fisrt", "ADMOB");
    engine::Prefs::SetString("Interstitial Backup1", "APPLOVIN");
    engine::Prefs::SetString("Interstitial Backup2", "ADMOB");
    engine::adkits::Sandbox::Configure({}, true);
    engine::adkits::Sandbox::Install();
    engine::SceneManager::Register(0, "Bench", [] {
      auto* s = engine::GameObject::Create("Ads Settings")->AddComponent<AdsSettings>();
      s->ModeAds = AdsSettings::Mode::NoJson;
      s->testAds = true;
    });
    engine::Engine::Start(0);
    for (int i = 0; i < 30; ++i) engine::Engine::Frame(1.0 / 60);
    return AdsManager::instance.get();
  }();
  return manager;
}

void BM_InterstitialOrderThroughAllThreeSteps(benchmark::State& state) {
  AdsManager* ads = Manager();
  if (!ads || !CorvaneGames::Admob::AdmobAds::instance) {
    state.SkipWithError("no manager with adapters");
    return;
  }
  for (auto _ : state) {
    ads->intersShown = false;
    ads->ShowInterstitial();
    benchmark::DoNotOptimize(ads->backupInterstitial);
  }
}
BENCHMARK(BM_InterstitialOrderThroughAllThreeSteps);

void BM_SlotRaise(benchmark::State& state) {
  Manager();
  int earned = 0;
  auto& slot = AdsManager::CallBack.Reward.OnEarned;
  const uint64_t token = slot.Add([&earned] { ++earned; });
  for (auto _ : state) {
    slot.Raise();
    benchmark::DoNotOptimize(earned);
  }
  slot.Remove(token);
}
BENCHMARK(BM_SlotRaise);

}  // namespace
