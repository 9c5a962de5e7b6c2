/*
 * Hands the stored address to the platform; an empty one does nothing.
 */
#include "framework/ads/promo/more_apps.h"

#include "platform/system/application.h"

void MoreApps::MoreAppsURL() {
  const std::string& url = Url.get();
  if (!url.empty()) engine::Application::OpenURL(url);
}
