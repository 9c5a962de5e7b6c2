/*
 * Runs one pass of loading as a chain of coroutines. Awake starts LoadJson, which downloads and
 * parses the document, stores it and compares campaign versions; a newer campaign continues in
 * GetImage. Each path through the chain finishes in EndLoading, which hands control to AdsSettings
 * and removes this component.
 */
#include "framework/ads/config/json_server.h"

#include <string>

#include "framework/ads/config/ads_settings.h"
#include "framework/ads/config/server_image.h"
#include "platform/net/web_request.h"

using engine::Debug;
using engine::WebRequest;

void JsonServer::Awake() {
  AdsSettings* settings = AdsSettings::instance.get();
  if (settings) settings->StartLoadingJson();
  if (adUnitsLoaded) return;
  loading_ = true;
  StopAllRoutines();
  StartRoutine(LoadJson(settings ? settings->jsonFileURL : std::string()));
}

void JsonServer::OnDestroy() { loading_ = false; }

// The address is taken by value because the coroutine outlives the temporary string Awake passes
// in.
engine::Routine JsonServer::LoadJson(std::string url) {
  WebRequest www = WebRequest::Get(url);
  co_await www.Send();
  // Set once the download is over, whatever came of it, so that a second ad
  // settings component in this run never loads again.
  adUnitsLoaded = true;
  if (www.result() != WebRequest::Result::Success) {
    Debug::LogWarning("<color=red> [ Json Server ] Error : </color>" + www.error());
    EndLoading();
    www.Dispose();
    co_return;
  }
  Units adUnits;
  std::string why;
  if (!ReadUnits(www.text(), adUnits, &why)) {
    // A captive portal's page, a cut-off download: the stored values stay in force.
    Debug::LogWarning("<color=red> [ Json Server ] Error : </color>" + why);
    EndLoading();
    www.Dispose();
    co_return;
  }
  // Storing comes first: GetImage reads the picture addresses back from the store. StoreUnits
  // leaves the campaign version untouched, so the comparison below still sees the previous one.
  LoadDataJson(adUnits);
  Debug::Log("<color=green> [ Json Version ] Ad units loaded </color>");
  // Only a strictly greater version counts: with 3 stored, a document with 3 skips the pictures
  // and one with 4 fetches them.
  if (adUnits.Settings.CrossPromote.Version > units.settings.crossPromote.Version.get()) {
    Debug::Log("<color=orange> [ Json Version ] CrossPromote loaded New Version.</color>");
    units.settings.crossPromote.Version.set(adUnits.Settings.CrossPromote.Version);
    // EndLoading is left to GetImage here, so loading lasts until both pictures have been tried.
    StartRoutine(GetImage());
  } else {
    Debug::Log("<color=yellow> [ Json Version ] CrossPromote not New Version.</color>");
    EndLoading();
  }
  www.Dispose();
}

void JsonServer::LoadDataJson(const Units& adUnits) { StoreUnits(adUnits, units); }

engine::Routine JsonServer::GetImage() {
  auto fetch = [](const engine::StoredText& address) { return WebRequest::GetTexture(address.get()); };
  WebRequest icon = fetch(units.settings.crossPromote.Icon);
  co_await icon.Send();
  // A failed download or a picture that cannot be stored is only logged; the earlier picture stays
  // and the routine goes on to the banner.
  if (icon.result() == WebRequest::Result::Success && ServerImage::Icon.set(icon.texture().get())) {
    Debug::Log("<color=green> Loaded Icon Image </color>");
  } else {
    Debug::LogWarning("<color=red> Icon Failed Laoding </color>");
  }
  WebRequest banner = fetch(units.settings.crossPromote.Banner);
  co_await banner.Send();
  if (banner.result() == WebRequest::Result::Success && ServerImage::Banner.set(banner.texture().get())) {
    Debug::Log("<color=green> Loaded Banner Image </color>");
  } else {
    Debug::LogWarning("<color=red> Banner Failed Laoding </color>");
  }
  icon.Dispose();
  banner.Dispose();
  EndLoading();
}

// Settings are finished before loading_ is cleared. Destroy is given this component, not its
// object, which also carries AdsSettings.
void JsonServer::EndLoading() {
  if (auto* settings = AdsSettings::instance.get()) settings->EndLoadingJson();
  loading_ = false;
  engine::Destroy(this);
}
