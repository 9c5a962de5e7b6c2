/*
 * Creates the ad settings object and hands it the configuration address, the spinner template and
 * the consent flow. The address is read once, when BuildAdsSettings runs, so SetConfigUrl must be
 * called before it to reach that object.
 */
#include "game/scenes/ads_objects.h"

#include <optional>

#include "framework/ads/admob/admob_ads.h"
#include "framework/ads/config/ads_settings.h"
#include "framework/ads/config/canvas_loading.h"
#include "game/content/content.h"
#include "game/scenes/ui_art.h"
#include "game/scenes/ui_kit.h"
#include "platform/ui/canvas.h"

namespace {
// An empty optional means no address was given. An empty string that was given still counts and
// keeps the content's address from being used.
std::optional<std::string>& Override() {
  static std::optional<std::string> url;
  return url;
}
}  // namespace

void SetConfigUrl(std::string url) { Override() = std::move(url); }

const std::string& ConfigUrl() { return Override() ? *Override() : Content().jsonFileURL; }

void BuildAdsSettings() {
  auto* settings = engine::GameObject::Create("Ads Settings")->AddComponent<AdsSettings>();
  settings->jsonFileURL = ConfigUrl();
  settings->canvasLoading = ConfigSpinnerTemplate();
  // The consent form's flow runs once, at the start of the run's first scene.
  settings->gameObject().AddComponent<GdprAdmob>();
}

engine::ObjectTemplate ConfigSpinnerTemplate() {
  // Nothing is created until the template is called; each call makes a new canvas under the given
  // parent.
  return [](engine::Transform* parent) -> engine::GameObject* {
    using namespace ui;
    auto* root = engine::GameObject::Create("Canvas Loading", parent);
    root->AddComponent<engine::Canvas>()->SetSortingOrder(90);
    auto* icon = Picture("Loading Icon", &root->transform(), {kBottomRight, {-56, 56}, {56, 56}}, UiArt::Spinner(),
                         Color::White());
    icon->SetRaycastTarget(false);
    auto* spinner = root->AddComponent<CanvasLoading>();
    spinner->LoadingIcon = icon;
    spinner->speed = 240;
    return root;
  };
}
