#include "game/scenes/menu_promo.h"

#include <string>

#include "framework/ads/promo/cross_promote.h"
#include "framework/ads/promo/more_apps.h"
#include "framework/ads/promo/rate_us.h"
#include "framework/ads/promo/reward_panel.h"
#include "framework/time/on_closed_time.h"
#include "framework/time/time_manager.h"
#include "game/level/button_animation_car.h"
#include "game/menu/pad_navigator.h"
#include "game/menu/reward_offer.h"
#include "game/menu/star_preview.h"
#include "game/scenes/menu_theme.h"
#include "game/scenes/ui_art.h"
#include "game/scenes/ui_kit.h"
#include "game/scenes/wrap_text.h"
#include "platform/ui/raw_image.h"

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using namespace ui;

namespace {

constexpr int kStars = 5;

void Pressable(engine::Button* button) {
  auto* anim = button->gameObject().AddComponent<ButtonAnimationCar>();
  button->onPointerDown.AddCall(anim, &ButtonAnimationCar::Animation_Klik_Down);
  button->onPointerUp.AddCall(anim, &ButtonAnimationCar::Animation_Klik_Up);
}

// Outside texts get their lines broken to fit the label.
void Wrapped(engine::Text* label, int maxChars) {
  auto* wrap = label->gameObject().AddComponent<WrapText>();
  wrap->label = label;
  wrap->maxChars = maxChars;
}

engine::Text* CaptionOf(engine::Button* button) { return button->gameObject().GetComponentInChildren<engine::Text>(); }

// A dialog over the whole menu: a dimmed cover that takes every press, with
// a window in the middle. Returns the cover; `window` receives the window.
GameObject* Dialog(const char* name, engine::Transform* parent, engine::Vector2 size, engine::Transform*& window) {
  auto* cover = Picture(name, parent, {}, nullptr, Color::Rgb(10, 14, 24, 200));
  cover->rectTransform()->Stretch();
  window = &Picture("Window", &cover->transform(), {kCenter, {}, size}, UiArt::Panel(), menu::kWindow)->transform();
  return &cover->gameObject();
}

// What B presses on a dialog, and where the controller's focus starts.
void PadKeys(GameObject* cover, engine::Button* back, engine::Button* first) {
  auto* pad = cover->AddComponent<PadDialog>();
  pad->back = back;
  pad->first = first;
}

engine::Button* CloseButton(engine::Transform* window) {
  auto* x =
      PushButton("Close", window, {kTopRight, {-18, -18}, {64, 64}, {1, 1}}, UiArt::ButtonStop(), menu::kInk, "X", 34);
  Pressable(x);
  return x;
}

engine::RawImage* Photo(const char* name, engine::Transform* parent, const Place& place) {
  auto* img = Node(name, parent, place)->gameObject().AddComponent<engine::RawImage>();
  img->SetRaycastTarget(false);
  return img;
}

// ------------------------------------------------------------ rewarded offer

void BuildOfferButton(engine::Transform* canvas, const GameContent& content, PromoButtons& out) {
  // The offer button sits in the top bar, between the title and the stars.
  auto* offer =
      PushButton("Offer Button", canvas, {kTopRight, {-358, -14}, {112, 66}, {1, 1}}, UiArt::ButtonGo(), menu::kInk);
  auto* gem = Picture("Gem", &offer->transform(), {kLeft, {28, 0}, {38, 38}}, UiArt::Gem(), menu::kInk);
  gem->SetRaycastTarget(false);
  auto* caption = Label("Caption", &offer->transform(), {kLeft, {46, 0}, {60, 50}, {0, 0.5f}}, "+15", 24, menu::kInk,
                        TextAnchor::MiddleCenter, true);
  Pressable(offer);
  auto* display = offer->gameObject().AddComponent<RewardOffer>();
  display->button = offer;
  display->caption = caption;
  display->icon = gem;
  display->nameTime = content.promo.rewardTimer;
  offer->gameObject().SetActive(false);  // until the offer is decided
  out.offer = offer;
  out.offerDisplay = display;
}

// Each dialog builder returns its dialog's cover, the object that shows it.
GameObject* BuildOfferPanel(engine::Transform* canvas, const GameContent& content, const PromoButtons& buttons) {
  auto* root = Fill("Reward Panel", canvas);
  auto* panel = root->gameObject().AddComponent<RewardPanel>();
  panel->textMessage = content.promo.offerMessage;
  panel->nameTime = content.promo.rewardTimer;
  panel->evenOn.AddCall(buttons.offerDisplay, &RewardOffer::On);
  panel->eventOff.AddCall(buttons.offerDisplay, &RewardOffer::Off);
  panel->buttonShowPanel = buttons.offer;

  engine::Transform* window = nullptr;
  GameObject* cover = Dialog("Offer Panel", canvas, {620, 430}, window);
  Label("Title", window, {kTop, {0, -54}, {480, 60}}, "FREE GEMS", 44, menu::kInk, TextAnchor::MiddleCenter, true);
  Picture("Gem", window, {kCenter, {-56, 58}, {92, 92}}, UiArt::Gem(), menu::kInk)->SetRaycastTarget(false);
  Label("Amount", window, {kCenter, {46, 58}, {140, 80}}, "+15", 60, menu::kGem, TextAnchor::MiddleLeft, true);
  panel->textPanel = Label("Message", window, {kCenter, {0, -38}, {560, 70}}, content.promo.offerMessage, 28,
                           menu::kInk, TextAnchor::MiddleCenter, false);
  Wrapped(panel->textPanel.get(), 36);
  auto* watch = PushButton("Watch", window, {kBottom, {0, 66}, {300, 84}}, UiArt::ButtonGo(), menu::kInk, "WATCH", 34);
  Pressable(watch);
  panel->buttonWatch = watch;
  panel->textButton = CaptionOf(watch);
  panel->buttonX = CloseButton(window);
  PadKeys(cover, panel->buttonX.get(), watch);  // the player opened it to watch
  panel->panel = cover;
  cover->SetActive(false);
  return cover;
}

// ------------------------------------------------------------ cross-promotion

void BuildCampaignIcon(engine::Transform* canvas, PromoButtons& out) {
  // The campaign's icon in the top bar, right of the offer.
  auto* iconButton =
      PushButton("Promo Icon Button", canvas, {kTopRight, {-290, -14}, {66, 66}, {1, 1}}, UiArt::Button(), menu::kInk);
  Photo("Icon", &iconButton->transform(), {kCenter, {}, {54, 54}});
  Pressable(iconButton);
  iconButton->gameObject().SetActive(false);  // until both pictures are at hand
  out.campaignIcon = iconButton;
}

CrossPromote* BuildCrossPromote(engine::Transform* canvas, const PromoButtons& buttons) {
  auto* root = Fill("Cross Promote", canvas);
  auto* promo = root->gameObject().AddComponent<CrossPromote>();
  engine::Button* iconButton = buttons.campaignIcon;
  promo->iconButton = iconButton->gameObject().GetComponentInChildren<engine::RawImage>(true);
  promo->iconBUttonObjt = &iconButton->gameObject();

  engine::Transform* window = nullptr;
  GameObject* cover = Dialog("Promo Panel", canvas, {820, 610}, window);
  promo->banner = Photo("Banner", window, {kTop, {0, -30}, {560, 280}, {0.5f, 1}});
  promo->icon = Photo("Icon", window, {kTopLeft, {52, -326}, {104, 104}, {0, 1}});
  promo->textTitle = Label("Title", window, {kTopLeft, {176, -326}, {600, 52}, {0, 1}}, "", 36, menu::kInk,
                           TextAnchor::MiddleLeft, true);
  promo->textShort =
      Label("Short", window, {kTopLeft, {176, -382}, {600, 40}, {0, 1}}, "", 26, menu::kDim, TextAnchor::MiddleLeft);
  promo->textMessage =
      Label("Message", window, {kTopLeft, {52, -436}, {716, 64}, {0, 1}}, "", 22, menu::kInk, TextAnchor::MiddleLeft);
  Wrapped(promo->textMessage.get(), 60);
  auto* install =
      PushButton("Install", window, {kBottom, {0, 56}, {300, 80}}, UiArt::ButtonGo(), menu::kInk, "INSTALL", 34);
  Pressable(install);
  auto* close = CloseButton(window);
  // It opens by itself: a stray press must not install anything.
  PadKeys(cover, close, close);
  promo->panel = cover;

  // Neither answer hides the panel by itself; the menu does it.
  install->onClick.AddCall(promo, &CrossPromote::InstallButton);
  close->onClick.AddCall(promo, &CrossPromote::Xbutton);
  for (auto* b : {install, close}) b->onClick.AddFor(b, [cover] { cover->SetActive(false); });
  iconButton->onClick.AddFor(iconButton, [cover] { cover->SetActive(true); });
  cover->SetActive(false);
  return promo;
}

// --------------------------------------------------------------- rating prompt

StarPreview* BuildRatePrompt(engine::Transform* canvas, const GameContent& content) {
  auto* root = Fill("Rate Prompt", canvas);
  auto* prompt = root->gameObject().AddComponent<StarPreview>();
  prompt->limitStarSend = content.promo.rateThreshold;
  // The stars are gold pictures: a chosen one shows as it is, the others faded.
  prompt->nopeStar = Color::Rgb(255, 255, 255, 70);
  prompt->selectStar = Color::White();

  engine::Transform* window = nullptr;
  GameObject* cover = Dialog("Rate Panel", canvas, {660, 420}, window);
  prompt->background = cover;
  Label("Title", window, {kTop, {0, -56}, {600, 60}}, "ENJOYING THE RIDE?", 40, menu::kInk, TextAnchor::MiddleCenter,
        true);
  Label("Question", window, {kTop, {0, -110}, {600, 40}}, "How many stars for Crate Hauler?", 26, menu::kDim);
  for (int i = 1; i <= kStars; ++i) {
    const float x = -220.0f + 110.0f * static_cast<float>(i - 1);
    auto* button =
        PushButton("Star " + std::to_string(i), window, {kCenter, {x, 10}, {96, 96}}, nullptr, Color::Rgb(0, 0, 0, 0));
    auto* star = Picture("Star", &button->transform(), {kCenter, {}, {84, 84}}, UiArt::StarFull(), prompt->nopeStar);
    star->SetRaycastTarget(false);
    prompt->stars.push_back(star);
    button->onClick.AddCall(prompt, &StarPreview::StarButton, i);
    Pressable(button);
  }
  auto* later =
      PushButton("Later", window, {kBottom, {-140, 62}, {240, 80}}, UiArt::ButtonDim(), menu::kInk, "LATER", 32);
  auto* send = PushButton("Send", window, {kBottom, {140, 62}, {240, 80}}, UiArt::ButtonGo(), menu::kInk, "SEND", 32);
  later->onClick.AddCall(prompt, &StarPreview::LaterButton);
  send->onClick.AddCall(prompt, &StarPreview::SendButton);
  Pressable(later);
  Pressable(send);
  PadKeys(cover, later, later);  // it opens by itself, like the campaign
  return prompt;
}

}  // namespace

PromoButtons BuildPromoButtons(engine::Transform* canvas, const GameContent& content) {
  // Long-lived: the first menu's manager stays for the whole run and keeps
  // every countdown going across the levels; later copies remove themselves.
  // Its own saver goes with it, so every quit and every focus loss stores the
  // instants of running countdowns, whichever scene the game is in.
  auto* timers = GameObject::Create("TimeManager");
  timers->AddComponent<CorvaneGames::TimeManager::TimeManager>();
  timers->AddComponent<CorvaneGames::TimeManager::OnClosedTime>();
  PromoButtons buttons;
  BuildOfferButton(canvas, content, buttons);
  BuildCampaignIcon(canvas, buttons);
  return buttons;
}

void BuildPromoDialogs(engine::Transform* canvas, const GameContent& content, const PromoButtons& buttons,
                       GameObject* settingsPanel) {
  RateUs::storeAddress = content.promo.storeAddress;
  GameObject* offer = BuildOfferPanel(canvas, content, buttons);
  CrossPromote* campaign = BuildCrossPromote(canvas, buttons);
  StarPreview* rating = BuildRatePrompt(canvas, content);
  // One prompt at a time: the campaign and the rating never open by
  // themselves over each other or over the offer or the settings the player
  // opened. The one that comes second is skipped for this visit rather than
  // queued, so coming back from a level asks at most one thing of the player.
  campaign->otherPrompts = {rating->background, offer, settingsPanel};
  rating->otherPrompts = {campaign->panel, offer, settingsPanel};
}

void BuildStoreButtons(engine::Transform* window, float y) {
  auto* rate =
      PushButton("Rate Us", window, {kCenter, {-140, y}, {260, 70}}, UiArt::ButtonWarn(), menu::kInk, "RATE US", 28);
  auto* more =
      PushButton("More Games", window, {kCenter, {140, y}, {260, 70}}, UiArt::Button(), menu::kInk, "MORE GAMES", 28);
  auto* rateUs = rate->gameObject().AddComponent<RateUs>();
  auto* moreApps = more->gameObject().AddComponent<MoreApps>();
  rate->onClick.AddCall(rateUs, &RateUs::RateUS);
  more->onClick.AddCall(moreApps, &MoreApps::MoreAppsURL);
  Pressable(rate);
  Pressable(more);
}
