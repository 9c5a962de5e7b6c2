/*
 * Copies a parsed configuration document, field by field, into the stored preferences, and
 * remembers that this has happened. Later readers, such as the ad adapters fetching their
 * keywords, get the values through ServerUnits and not from the document.
 */
#include "framework/ads/config/server_units.h"

#include "platform/core/run_value.h"
#include "platform/prefs/prefs.h"

namespace {
// Nothing in this code sets it back to false.
engine::RunValue<bool> storedThisRun{false};
}  // namespace

bool UnitsStoredThisRun() { return storedThisRun; }

// `units` can be const because its fields write to the store and are not changed themselves.
// Values are written without a check, so a field left at its default in the document replaces an
// older stored value.
void StoreUnits(const Units& adUnits, const ServerUnits& units) {
  storedThisRun = true;
  // One transaction where the store has them: a document arrives whole or not at all.
  engine::Prefs::Batch batch;
  const auto& d = adUnits.AdsManager;
  const auto& s = adUnits.Settings;
  const auto& m = units.adsManager;
  const auto& a = units.settings.ads;
  m.admob.BannerId.set(d.Admob.BannerId);
  m.admob.InterstitialId.set(d.Admob.InterstitialId);
  m.admob.NativeId.set(d.Admob.NativeId);
  m.admob.RewardId.set(d.Admob.RewardId);
  m.applovin.SdkKey.set(d.Applovin.SdkKey);
  m.applovin.BannerId.set(d.Applovin.BannerId);
  m.applovin.InterstitialId.set(d.Applovin.InterstitialId);
  m.applovin.RewardId.set(d.Applovin.RewardId);
  m.unityAds.GameId.set(d.UnityAds.GameId);
  m.unityAds.BannerId.set(d.UnityAds.BannerId);
  m.unityAds.InterstitialId.set(d.UnityAds.InterstitialId);
  m.unityAds.RewardId.set(d.UnityAds.RewardId);
  a.TestAds.set(s.Ads.TestAds);
  a.NoAdsMode.set(s.Ads.NoAdsMode);
  a.Banner.First.set(s.Ads.Banner.First);
  a.Banner.Backup1.set(s.Ads.Banner.Backup1);
  a.Banner.Backup2.set(s.Ads.Banner.Backup2);
  a.Interstitial.First.set(s.Ads.Interstitial.First);
  a.Interstitial.Backup1.set(s.Ads.Interstitial.Backup1);
  a.Interstitial.Backup2.set(s.Ads.Interstitial.Backup2);
  a.Reward.First.set(s.Ads.Reward.First);
  a.Reward.Backup1.set(s.Ads.Reward.Backup1);
  a.Reward.Backup2.set(s.Ads.Reward.Backup2);
  // The document groups these by kind and then by format, the store by format: UseTime.Banner goes
  // to useTimeBanner and SetTime.Banner to timeBanner. Times are stored unconverted, in minutes.
  a.useTimeBanner.set(s.Ads.UseTime.Banner);
  a.timeBanner.set(s.Ads.SetTime.Banner);
  a.useTimeInterstitial.set(s.Ads.UseTime.Interstitial);
  a.timeInterstitial.set(s.Ads.SetTime.Interstitial);
  a.useTimeReward.set(s.Ads.UseTime.Reward);
  a.timeReward.set(s.Ads.SetTime.Reward);
  // Both ad adapters read these five as their targeting keywords.
  const auto& h = units.settings.hpkAdmob;
  h.HPK1.set(s.HpkAdmob.HPK1);
  h.HPK2.set(s.HpkAdmob.HPK2);
  h.HPK3.set(s.HpkAdmob.HPK3);
  h.HPK4.set(s.HpkAdmob.HPK4);
  h.HPK5.set(s.HpkAdmob.HPK5);
  units.settings.moreApps.Url.set(s.MoreApps.Url);
  const auto& c = units.settings.crossPromote;
  // The stored field is spelled Tittle and the document's is Title; both spellings are needed
  // here.
  c.Tittle.set(s.CrossPromote.Title);
  c.Short.set(s.CrossPromote.Short);
  c.Message.set(s.CrossPromote.Message);
  c.Icon.set(s.CrossPromote.Icon);
  c.Banner.set(s.CrossPromote.Banner);
  c.Url.set(s.CrossPromote.Url);
  c.Time.set(s.CrossPromote.Time);
}
