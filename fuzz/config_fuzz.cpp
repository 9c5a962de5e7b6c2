// A configuration document from anywhere, read and stored into the in-memory
// store as a download would be. Whatever it holds, a read either fails and
// leaves the record alone or stores only values that keep the reader's own
// promises: texts within their bound, downloads over http(s) only, links to
// the known schemes only, timings finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/ads/config/server_units.h"
#include "framework/ads/config/units.h"
#include "platform/core/log.h"
#include "platform/data/url_check.h"
#include "platform/prefs/prefs.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

void CheckText(const engine::StoredText& t) { Check(t.get().size() <= kMaxUnitsText); }

void CheckAddress(const engine::StoredText& t) {
  CheckText(t);
  Check(t.get().empty() || engine::url::IsFetchable(t.get()));
}

void CheckLink(const engine::StoredText& t) {
  CheckText(t);
  Check(t.get().empty() || engine::url::IsOpenable(t.get()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (engine::Debug::SetQuiet(true), engine::Prefs::UseMemory(), true);
  (void)ready;
  const std::string_view body(reinterpret_cast<const char*>(data), size);

  Units units;
  units.Settings.CrossPromote.Version = 77;
  std::string why;
  if (!ReadUnits(body, units, &why)) {
    Check(!why.empty());
    Check(units.Settings.CrossPromote.Version == 77);  // a failed read leaves the record alone
    return 0;
  }
  // Reading is a pure function of the bytes.
  Units again;
  Check(ReadUnits(body, again));
  Check(again.Settings.CrossPromote.Version == units.Settings.CrossPromote.Version);
  Check(again.Settings.CrossPromote.Icon == units.Settings.CrossPromote.Icon);

  engine::Prefs::DeleteAll();
  const ServerUnits stored;
  StoreUnits(units, stored);
  const auto& a = stored.settings.ads;
  for (const auto* order : {&a.Banner, &a.Interstitial, &a.Reward}) {
    CheckText(order->First);
    CheckText(order->Backup1);
    CheckText(order->Backup2);
  }
  for (const auto* t :
       {&stored.adsManager.admob.BannerId, &stored.adsManager.applovin.SdkKey, &stored.adsManager.unityAds.GameId,
        &stored.settings.hpkAdmob.HPK5, &stored.settings.crossPromote.Tittle, &stored.settings.crossPromote.Message})
    CheckText(*t);
  CheckAddress(stored.settings.crossPromote.Icon);
  CheckAddress(stored.settings.crossPromote.Banner);
  CheckLink(stored.settings.crossPromote.Url);
  CheckLink(stored.settings.moreApps.Url);
  for (const auto* f : {&a.timeBanner, &a.timeInterstitial, &a.timeReward}) Check(std::isfinite(f->get()));
  // The version is the loader's to store, and only a greater one.
  Check(!engine::Prefs::HasKey("Version Promote"));
  return 0;
}
