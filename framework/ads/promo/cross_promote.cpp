/*
 * Fills the cross-promotion panel from the stored campaign and decides when it may open. The end
 * of loading reaches OnEndLoad, which starts GetImage if a picture is missing and calls Load;
 * GetImage calls Load again once it has a picture to show. Load ends in StartShow, so the
 * conditions are tested in Show, timeShow seconds later. The cooldown lives in TimeManager under
 * nameTime, and the click count and campaign version are stored values.
 */
#include "framework/ads/promo/cross_promote.h"

#include <limits>

#include "framework/ads/config/ads_settings.h"
#include "framework/ads/config/server_image.h"
#include "framework/time/time_manager.h"
#include "platform/net/web_request.h"
#include "platform/render/texture2d.h"
#include "platform/system/application.h"

using CorvaneGames::TimeManager::TimeManager;
using engine::Debug;
using engine::WebRequest;

void CrossPromote::Start() {
  if (auto* settings = AdsSettings::instance.get()) settings->OnEndLoading.Add(this, &CrossPromote::OnEndLoad);
  // Registered before Load, whose SetTime addresses the countdown by the same name.
  if (auto* timer = TimeManager::instance.get()) timer->AddTime(nameTime, static_cast<float>(timeWait), &gameObject());
  // endLoading is class-wide, so a panel created after loading has finished fills itself here
  // instead of waiting for an event that has already passed.
  if (endLoading) Load();
}

void CrossPromote::OnDisable() {
  if (auto* settings = AdsSettings::instance.get()) settings->OnEndLoading.Remove(this, &CrossPromote::OnEndLoad);
}

void CrossPromote::OnEndLoad() {
  endLoading = true;
  if (!ServerImage::Icon.get() || !ServerImage::Banner.get()) GetTexImage();
  // Runs without waiting for the downloads, so the texts and the link are in place even while
  // pictures are missing.
  Load();
}

void CrossPromote::Load() {
  VersionCheck();
  const auto& campaign = units.settings.crossPromote;
  if (auto* t = textTitle.get()) t->SetText(campaign.Tittle.get());
  if (auto* t = textShort.get()) t->SetText(campaign.Short.get());
  if (auto* t = textMessage.get()) t->SetText(campaign.Message.get());
  LinkUrl = campaign.Url.get();
  timeWait = campaign.Time.get();
  if (auto* timer = TimeManager::instance.get()) timer->SetTime(nameTime, static_cast<float>(timeWait));
  if (auto* w = icon.get()) w->SetTexture(ServerImage::Icon.get());
  if (auto* w = banner.get()) w->SetTexture(ServerImage::Banner.get());
  if (auto* w = iconButton.get()) w->SetTexture(ServerImage::Icon.get());
  const bool pictures = icon && icon->texture() && banner && banner->texture();
  if (pictures)
    if (auto* o = iconBUttonObjt.get()) o->SetActive(true);
  StartShow();
}

void CrossPromote::VersionCheck() {
  const int stored = units.settings.crossPromote.Version.get();
  // A campaign of version 4 over a kept version 3 stores 4 and sets the clicks back to 0; an equal
  // or lower version leaves both alone.
  if (stored > Version().get()) {
    Version().set(stored);
    installClick().set(0);
  }
}

void CrossPromote::StartShow() { Invoke(&CrossPromote::Show, static_cast<float>(timeShow)); }

void CrossPromote::Show() {
  for (const auto& other : otherPrompts)
    if (other && other->activeInHierarchy()) return;
  auto* timer = TimeManager::instance.get();
  const bool cooling = timer && timer->CheckTime(nameTime);
  const bool pictures = icon && icon->texture() && banner && banner->texture();
  // With installAmount at 1, the panel still opens after 0 or 1 clicks and stays shut from the
  // second on.
  if (!cooling && installClick().get() <= installAmount && pictures)
    if (auto* p = panel.get()) p->SetActive(true);
}

void CrossPromote::InstallButton() {
  if (LinkUrl.empty()) {
    Debug::Log("No URL!");
    return;
  }
  const int clicks = installClick().get();
  // Stops at the largest int, since adding one more would overflow.
  if (clicks < std::numeric_limits<int>::max()) installClick().set(clicks + 1);
  engine::Application::OpenURL(LinkUrl);
}

void CrossPromote::Xbutton() {
  auto* timer = TimeManager::instance.get();
  // A cooldown already running is not started over.
  if (timer && !timer->CheckTime(nameTime)) timer->StartTime(nameTime);
}

void CrossPromote::GetTexImage() {
  const auto& campaign = units.settings.crossPromote;
  // One empty address is enough to skip both downloads.
  if (!campaign.Icon.get().empty() && !campaign.Banner.get().empty()) StartRoutine(GetImage());
}

engine::Routine CrossPromote::GetImage() {
  const auto& campaign = units.settings.crossPromote;
  WebRequest iconRequest = WebRequest::GetTexture(campaign.Icon.get());
  co_await iconRequest.Send();
  const auto iconPicture = iconRequest.texture();
  // A failed icon is only logged, and the banner is still tried.
  if (iconRequest.result() == WebRequest::Result::Success && iconPicture && ServerImage::Icon.set(iconPicture.get())) {
    Debug::Log("<color=green> Loaded Icon Image </color>");
  } else {
    Debug::Log("<color=red> Icon Failed Laoding </color>");
  }

  WebRequest bannerRequest = WebRequest::GetTexture(campaign.Banner.get());
  co_await bannerRequest.Send();
  const auto bannerPicture = bannerRequest.texture();
  if (bannerRequest.result() == WebRequest::Result::Success && bannerPicture &&
      ServerImage::Banner.set(bannerPicture.get())) {
    Debug::Log("<color=green> Loaded Banner Image </color>");
  } else {
    Debug::Log("<color=red> Banner Failed Laoding </color>");
  }

  iconRequest.Dispose();
  bannerRequest.Dispose();
  // One picture is enough to refresh the widgets, though Show still asks for both.
  if (ServerImage::Icon.get() || ServerImage::Banner.get()) Load();
}
