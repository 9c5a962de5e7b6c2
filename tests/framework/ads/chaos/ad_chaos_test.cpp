// Thousands of ad requests under random sandbox policies, through the
// mediation manager and the rewarded offer, on frame time alone: after every
// frame the kits finish what is due, so what each request draws and when it
// answers follow the seed, not the machine's load (only the order of two
// networks' reports within one frame is the threads' own). What must hold
// whatever the networks do: the offer never stays unpressable, a rewarded view
// watched to the end pays exactly once and any other pays nothing, one
// interstitial load never shows twice, and every report reaches the game on
// the main thread.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "framework/ads/mediation/ad_events.h"
#include "framework/ads/promo/reward_panel.h"
#include "framework/time/time_manager.h"
#include "platform/adkits/kit_worker.h"
#include "platform/adkits/presenter.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/framework/ads/mediation/ads_fixture.h"
#include "tests/framework/promo/reward_panel_objects.h"
#include "tests/support/fake_clock.h"

namespace {

using engine::adkits::FormatPolicy;
using engine::adkits::KitFormat;
using engine::adkits::KitNetwork;
using engine::adkits::Presenter;
using engine::adkits::SandboxPolicy;
namespace Ev = CorvaneGames::AdsManager::AdEventName;

constexpr double kDt = 0.1;  // of frame time; the kits' clock follows it
constexpr int kRequests = 10000;
constexpr uint64_t kSeeds[] = {1, 2, 3, 5, 8, 13, 21, 34};

SandboxPolicy RandomPolicy(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  SandboxPolicy p;
  p.seed = rng();
  for (auto& n : p.networks) {
    n.offline = unit(rng) < 0.08;
    for (FormatPolicy* f : {&n.banner, &n.interstitial, &n.rewarded}) {
      const double r = unit(rng);
      f->fill = r < 0.2 ? FormatPolicy::Fill::Never : r < 0.5 ? FormatPolicy::Fill::Always : FormatPolicy::Fill::Chance;
      f->chance = unit(rng);
      f->latencyMin = unit(rng) * 1.5;
      // Now and then a network answers only after the offer has given up on it.
      f->latencyMax = f->latencyMin + (unit(rng) < 0.1 ? 25 : 2) * unit(rng);
      const double s = unit(rng);
      f->show = s < 0.5 ? FormatPolicy::Show::Complete : s < 0.75 ? FormatPolicy::Show::Skip : FormatPolicy::Show::Fail;
      f->watchSeconds = 0.1 + unit(rng) * 3;
    }
  }
  return p;
}

class AdChaos : public test::AdsRun {
 protected:
  // One frame of frame time, then whatever the kits have due is done, so its
  // reports are taken in by the next frame whatever the machine's load.
  static void Step() {
    engine::Engine::Frame(kDt);
    engine::adkits::KitWorker::WaitAllIdle(5);
  }
  static void StepFor(double seconds) {
    for (double t = 0; t < seconds; t += kDt) Step();
  }

  void Watch(const char* where) {
    if (std::this_thread::get_id() != mainThread) offMain.emplace_back(where);
  }

  std::vector<std::string> offMain;
};

TEST_F(AdChaos, RandomNetworksNeverStrandTheOfferNorPayWrongly) {
  test::FakeClock clock;
  int requests = 0, completedViews = 0, skippedViews = 0, paid = 0, rounds = 0;
  for (uint64_t seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    if (requests >= kRequests) break;
    if (rounds) {
      TearDown();
      SetUp();
    }
    std::mt19937_64 rng(seed);
    const SandboxPolicy policy = RandomPolicy(rng);
    engine::adkits::Sandbox::Configure(policy, true);
    engine::Prefs::SetString("useTimeReward Ads server", "False");

    const uint64_t events = CorvaneGames::AdsManager::AdEvents::Subscribe([&](const AdEvent& e) {
      Watch("ad event");
      if (e.event == Ev::kLoadRequest) ++requests;
    });
    int intersCovers = 0, rewardCovers = 0, roundPaid = 0;
    const uint64_t cover = Presenter::AddCoverListener([&](bool covering) {
      Watch("cover");
      if (!covering) return;
      const auto view = Presenter::Current();
      if (view.format == KitFormat::Interstitial) ++intersCovers;
      if (view.format != KitFormat::Rewarded) return;
      ++rewardCovers;
      if (policy.of(view.network).rewarded.show == FormatPolicy::Show::Complete) {
        ++completedViews;
      } else {
        ++skippedViews;
      }
    });
    test::SlotCounter slots;

    RewardPanel* panel = nullptr;
    StartAds([&](AdsSettings&) {
      engine::GameObject::Create("TimeManager")->AddComponent<CorvaneGames::TimeManager::TimeManager>();
      panel = test::CreateRewardPanel("Watch a video", false);
      panel->nameTime = "ChaosReward";
      panel->panel->SetActive(false);
    });
    ASSERT_NE(panel, nullptr);
    panel->OnEarnedReward.Add([&] {
      Watch("earned");
      ++paid;
      ++roundPaid;
    });
    AdsSettings::instance->OnEndLoading.Raise();
    Step();

    engine::Debug::SetQuiet(true);
    auto pressable = [&] { return panel->buttonWatch->interactable() && panel->buttonX->interactable(); };
    auto open = [&] { return panel->panel->activeSelf(); };
    // Longest a rewarded attempt may keep the panel busy: the offer's own
    // wait for the networks, then a load and a view.
    const double settle = panel->loadTimeout + 2 * 3.5 + 3.5 + 1;

    const int perSeed = kRequests / static_cast<int>(std::size(kSeeds));
    const int until = requests + perSeed;
    std::uniform_int_distribution<int> action(0, 9);
    while (requests < until && !HasFatalFailure()) {
      ++rounds;
      const int a = action(rng);
      if (a < 5) {
        // The player asks for a rewarded ad through the offer.
        if (!open()) panel->ShowPanelReward();
        ASSERT_TRUE(pressable()) << "round " << rounds << ": " << panel->textPanel->text();
        const int before = completedViews, coversBefore = rewardCovers;
        roundPaid = 0;
        panel->OnButtonWatch();
        double waited = 0;
        for (; waited < settle && !((pressable() || !open()) && !Presenter::covering()); waited += kDt) Step();
        ASSERT_LT(waited, settle) << "round " << rounds << ": the offer stayed on \"" << panel->textPanel->text()
                                  << "\"";
        StepFor(0.5);  // a late report would arrive by now
        EXPECT_LE(rewardCovers - coversBefore, 1) << "round " << rounds;
        EXPECT_EQ(roundPaid, completedViews - before) << "round " << rounds;
      } else if (a < 8) {
        // A level ends: one load, one show through the order.
        const int before = intersCovers;
        Ads().LoadInterstitial();
        StepFor(std::uniform_real_distribution<double>(0, 4)(rng));
        Ads().ShowInterstitial();
        Ads().ShowInterstitial();  // a second ask for the same load goes nowhere
        for (double t = 0; t < 4 || Presenter::covering(); t += kDt) {
          ASSERT_LT(t, 10);
          Step();
        }
        EXPECT_LE(intersCovers - before, 1) << "round " << rounds;
      } else {
        Ads().LoadBanner(CorvaneGames::AdsManager::Posision::BOTTOM);
        StepFor(std::uniform_real_distribution<double>(0, 3)(rng));
        if (a == 9) Ads().DestroyBanner();
      }
    }
    CorvaneGames::AdsManager::AdEvents::Unsubscribe(events);
    Presenter::RemoveCoverListener(cover);
  }
  EXPECT_GE(requests, kRequests);
  EXPECT_EQ(paid, completedViews);
  EXPECT_TRUE(offMain.empty()) << offMain.front();
  // The runs really saw both kinds of view.
  EXPECT_GT(completedViews, 0);
  EXPECT_GT(skippedViews, 0);
  std::printf("ad chaos: %d requests, %d rounds, %d views watched to the end (paid %d), %d skipped\n", requests, rounds,
              completedViews, paid, skippedViews);
}

}  // namespace
