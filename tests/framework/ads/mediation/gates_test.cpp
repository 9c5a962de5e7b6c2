// The time gates: after an interstitial closes (or a banner is destroyed)
// loading is held back for the whole interval from the settings, every time,
// and triggers that come close together share one gate instead of using up
// the interval several times as fast. Frames of 0.1 s of fake time, no real
// waiting.
#include <gtest/gtest.h>

#include "tests/framework/ads/mediation/ads_fixture.h"

namespace {

using CorvaneGames::AdsManager::AdFormat;
namespace Ev = CorvaneGames::AdsManager::AdEventName;

constexpr double kStep = 0.1;

class Gates : public test::AdsRun {
 protected:
  AdsManager* Start(float interval) {
    return StartAds([interval](AdsSettings& s) {
      s.settings.useTimeInterstitial = true;
      s.settings.timeInterstitial = interval;  // seconds: no document converts minutes here
      s.settings.useTimeBanner = true;
      s.settings.timeBanner = interval;
    });
  }
  size_t Loads() const { return Events(AdFormat::Interstitial, Ev::kLoadRequest).size(); }
  // Shows a loaded interstitial and lets the headless viewer close it.
  void WatchOne() {
    Ads().LoadInterstitial();
    Seconds(0.5, kStep);
    Ads().ShowInterstitial();
    Seconds(2.2, kStep);
  }
};

TEST_F(Gates, EveryCloseHoldsLoadingBackForTheWholeInterval) {
  ASSERT_TRUE(Start(120));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    WatchOne();
    ASSERT_EQ(Events(AdFormat::Interstitial, Ev::kClosed).size(), static_cast<size_t>(round + 1));
    EXPECT_TRUE(Ads().timeInters);
    const size_t before = Loads();
    Seconds(118, kStep);
    Ads().LoadInterstitial();
    EXPECT_EQ(Loads(), before) << "the gate holds loading back";
    EXPECT_FALSE(Ads().intersShown) << "and still clears the show flag";
    Seconds(2.5, kStep);
    EXPECT_FALSE(Ads().timeInters);
    Ads().LoadInterstitial();
    EXPECT_EQ(Loads(), before + 3) << "open again: every network is asked";
  }
  EXPECT_EQ(Events(AdFormat::Interstitial, Ev::kGateClosed).size(), 2u);
  EXPECT_EQ(Events(AdFormat::Interstitial, Ev::kGateOpened).size(), 2u);
}

TEST_F(Gates, ALaterTriggerStartsTheGateOverInsteadOfRunningASecondRoutine) {
  ASSERT_TRUE(Start(120));
  AdsManager::CallBack.Interstitial.OnClosed.Raise();
  Seconds(60, kStep);
  AdsManager::CallBack.Interstitial.OnClosed.Raise();
  Seconds(118, kStep);
  EXPECT_TRUE(Ads().timeInters) << "120 s from the second close";
  Seconds(3, kStep);
  EXPECT_FALSE(Ads().timeInters);
}

TEST_F(Gates, ThreeBannersDestroyedAtOnceHoldTheBannerGateForOneWholeInterval) {
  ASSERT_TRUE(Start(100));
  for (int i = 0; i < 3; ++i) AdsManager::CallBack.Banner.OnDestroy.Raise();
  Seconds(98, kStep);
  EXPECT_TRUE(Ads().timeBanner);
  const size_t before = Events(AdFormat::Banner, Ev::kLoadRequest).size();
  Ads().LoadBanner(CorvaneGames::AdsManager::Posision::BOTTOM);
  Seconds(0.5, kStep);
  EXPECT_EQ(Events(AdFormat::Banner, Ev::kLoadRequest).size(), before);
  EXPECT_EQ(Ads().bannerCondition, 0) << "no adapter was asked, so none reported";
  Seconds(3, kStep);
  EXPECT_FALSE(Ads().timeBanner);
}

TEST_F(Gates, AGateStandsStillWhileGameTimeDoes) {
  ASSERT_TRUE(Start(10));
  AdsManager::CallBack.Interstitial.OnClosed.Raise();
  engine::Time::timeScale = 0;
  Seconds(30, kStep);
  EXPECT_TRUE(Ads().timeInters);
  engine::Time::timeScale = 1;
  Seconds(10.5, kStep);
  EXPECT_FALSE(Ads().timeInters);
}

TEST_F(Gates, WithTheSettingOffACloseHoldsNothingBack) {
  ASSERT_TRUE(StartAds());
  WatchOne();
  EXPECT_FALSE(Ads().timeInters);
  const size_t before = Loads();
  Ads().LoadInterstitial();
  EXPECT_EQ(Loads(), before + 3);
}

}  // namespace
