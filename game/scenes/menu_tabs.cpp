/*
 * Builds the contents of the menu's tabs from GameContent: each builder turns list entries into
 * buttons, puts the component that handles the click on the button's object, and copies prices,
 * names and child views into that component's fields. BuildMenuTabs makes and fills one tab after
 * another, and the order matters: vehicle cards need the showroom selector that the garage tab
 * returns, and stage cards need the two selectors found inside the levels tab. Vehicle, stage and
 * upgrade icons are created without a sprite and queued with ShowWhenShown, so AddPictureLoader
 * has to run after these builders or they stay blank.
 */
#include "game/scenes/menu_tabs.h"

#include <string>

#include "game/level/button_animation_car.h"
#include "game/level/start_games.h"
#include "game/menu/cars_select_icon.h"
#include "game/menu/garage.h"
#include "game/menu/level_choose.h"
#include "game/menu/levels.h"
#include "game/menu/purchase_feedback.h"
#include "game/menu/shop.h"
#include "game/menu/stage_select_icon.h"
#include "game/menu/stage_unlock.h"
#include "game/menu/star_menu.h"
#include "game/menu/vehicle_unlock.h"
#include "game/scenes/common_objects.h"
#include "game/scenes/menu_art.h"
#include "game/scenes/menu_theme.h"
#include "game/scenes/pictures_on_show.h"
#include "game/scenes/ui_art.h"
#include "game/scenes/ui_kit.h"
#include "game/state/game_keys.h"
#include "game/state/money_format.h"
#include "game/state/saved_values.h"
#include "platform/data/number_format.h"
#include "platform/prefs/prefs.h"

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using namespace ui;

namespace {

// The animation listens to pointer down and up only, so onClick stays free for the button's own
// action and can be wired before or after this call.
void Pressable(engine::Button* button) {
  auto* anim = button->gameObject().AddComponent<ButtonAnimationCar>();
  button->onPointerDown.AddCall(anim, &ButtonAnimationCar::Animation_Klik_Down);
  button->onPointerUp.AddCall(anim, &ButtonAnimationCar::Animation_Klik_Up);
}

// The area between the top bar and the tab bar.
GameObject* TabArea(const char* name, engine::Transform* canvas) {
  // Children are placed inside 1240 by 500 units, so a panel 480 high leaves 10 units free above
  // and below when centred.
  return &Node(name, canvas, {kCenter, {0, 1}, {1240, 500}})->gameObject();
}

// Raycasts are off because these layers lie over a card's button and are decoration, not pointer
// targets.
engine::Image* Frame(const char* name, engine::Transform* parent, Vector2 size, Color color) {
  auto* img = Picture(name, parent, {kCenter, {}, size}, UiArt::Panel(), color);
  img->SetRaycastTarget(false);
  return img;
}

// A price with its currency's icon.
engine::Text* PriceTag(engine::Transform* parent, Vector2 at, bool gems) {
  // Room for the longest price, seven digits in groups.
  Picture("Currency", parent, {kCenter, {at.x - 80, at.y}, {34, 34}}, gems ? UiArt::Gem() : UiArt::Coin(), menu::kInk)
      ->SetRaycastTarget(false);
  // The pivot at the left edge makes the text start at at.x - 56. The icon is 34 wide around at.x
  // - 80 and ends at at.x - 63, which leaves a gap of 7 however long the price is. The "0" is a
  // placeholder: the shop sets its own text, while cards and garage hand the label to their
  // component.
  return Label("Price", parent, {kCenter, {at.x - 56, at.y}, {156, 40}, {0, 0.5f}}, "0", 26, menu::kInk,
               TextAnchor::MiddleLeft, true);
}

// The short "not enough" line of a buy button, hidden until needed.
void AddFeedback(engine::Button* button, const Place& place) {
  // The component goes on the button's object, beside the one that handles the purchase, and holds
  // the line by reference because the line starts inactive.
  auto* feedback = button->gameObject().AddComponent<PurchaseFeedback>();
  auto* line = Label("Short", &button->transform(), place, "Not enough coins", 20, Color::Rgb(255, 120, 100),
                     TextAnchor::MiddleCenter, true);
  line->SetRaycastTarget(false);
  line->gameObject().SetActive(false);
  feedback->message = line;
}

// ------------------------------------------------------------------ levels

void BuildLevelsTab(GameObject* tab, const GameContent& content, StarMenu& starMenu) {
  auto* root = &tab->transform();
  auto* side = Picture("Play Side", root, {kLeft, {170, 0}, {320, 480}}, UiArt::Panel(), menu::kPanel);
  auto* stageIcon = Node("Stage Icon", &side->transform(), {kTop, {0, -120}, {260, 180}})
                        ->gameObject()
                        .AddComponent<StageSelectIcon>();
  // Slots are addressed by stage number, which starts at 1, so slot 0 stays empty. Three stages
  // give four slots, and indices 1 to 3 fit.
  stageIcon->Stage.resize(content.stages.size() + 1);
  for (const auto& stage : content.stages) {
    // A number outside the slots is skipped instead of written past the vector. The test for less
    // than 1 comes first, so the cast to size_t never sees a negative value.
    if (stage.index < 1 || static_cast<size_t>(stage.index) >= stageIcon->Stage.size()) continue;
    auto* icon = Picture("Stage " + std::to_string(stage.index), &stageIcon->transform(), {kCenter, {}, {260, 170}},
                         nullptr, Color::White());
    // The lambda keeps its own copy of the stage, since it runs in a later frame, after the loop
    // variable is gone.
    ShowWhenShown(icon, [stage] { return MenuArt::StageIcon(stage); });
    icon->SetRaycastTarget(false);
    // As a child of the picture, the name appears and disappears with it.
    Label("Name", &icon->transform(), {kBottom, {0, -24}, {260, 40}}, engine::ToUpper(stage.name), 28, menu::kInk,
          TextAnchor::MiddleCenter, true);
    // The stage pictures all lie in the same spot and none is deactivated here; StageSelectIcon
    // receives the objects by stage number.
    stageIcon->Stage[static_cast<size_t>(stage.index)] = &icon->gameObject();
  }
  // Read once while the tab is built: zero gives PLAY, any other value CONTINUE, and nothing here
  // changes the caption afterwards.
  const bool fresh = Saved::StarGame() == 0;
  auto* play = PushButton("Play", &side->transform(), {kBottom, {0, 80}, {260, 100}}, UiArt::ButtonGo(), menu::kInk,
                          fresh ? "PLAY" : "CONTINUE", 32);
  auto* start = play->gameObject().AddComponent<StartGames>();
  start->loadingTemplate = LoadingOverlayTemplate();
  play->onClick.AddCall(start, &StartGames::PlayGame);
  Pressable(play);

  auto* pages = Node("Level Pages", root, {kRight, {-450, 0}, {880, 480}});
  auto* chooser = pages->gameObject().AddComponent<LevelChoose>();
  // Same numbering as the stage icons, so one stage number addresses both the icon and the page.
  // The pages also share one position.
  chooser->level.resize(content.stages.size() + 1);
  for (const auto& stage : content.stages) {
    if (stage.index < 1 || static_cast<size_t>(stage.index) >= chooser->level.size()) continue;
    auto* page = Picture("Page " + std::to_string(stage.index), &pages->transform(), {kCenter, {}, {880, 480}},
                         UiArt::Panel(), menu::kPanel);
    chooser->level[static_cast<size_t>(stage.index)] = &page->gameObject();
    for (size_t i = 0; i < stage.levels.size(); ++i) {
      const int number = stage.levels[i];
      // Fills rows of three from the top left. For i = 4 the column is 1 and the row 1, so the
      // button sits at x = 0, y = -105. A third row would be centred at -315, below the page's
      // lower edge at -240, so a page has room for six levels.
      const int column = i % 3, row = i / 3;
      const float x = -280.0f + 280.0f * static_cast<float>(column);
      const float y = 105.0f - 210.0f * static_cast<float>(row);
      auto* button = PushButton(std::to_string(number), &page->transform(), {kCenter, {x, y}, {240, 180}},
                                UiArt::Button(), menu::kInk);
      auto* levels = button->gameObject().AddComponent<Levels>();
      // Every level button shares the one StarMenu passed in by the caller.
      levels->starui = &starMenu;
      // The slots below start with the empty star; the filled picture is handed over separately.
      levels->StarObject = UiArt::StarFull();
      auto* unlocked = Node("Unlock", &button->transform(), {kCenter, {}, {240, 180}});
      levels->NumberLevel = Label("Number", &unlocked->transform(), {kCenter, {0, 24}, {200, 90}},
                                  std::to_string(number), 64, menu::kInk, TextAnchor::MiddleCenter, true);
      // The slots are centred at -60, 0 and 60 and pushed in that order, so Star[0] is the
      // leftmost.
      for (int s = 0; s < 3; ++s) {
        auto* slot = Picture("Star Slot " + std::to_string(s + 1), &unlocked->transform(),
                             {kCenter, {-60.0f + 60.0f * static_cast<float>(s), -54}, {50, 50}}, UiArt::StarEmpty(),
                             Color::White());
        slot->SetRaycastTarget(false);
        levels->Star.push_back(slot);
      }
      // The locked and unlocked groups cover the same area and both are left active here. Levels
      // gets both objects, and each group carries its own labels, so switching a group switches
      // everything in it.
      auto* locked = Node("Lock", &button->transform(), {kCenter, {}, {240, 180}});
      Picture("Padlock", &locked->transform(), {kCenter, {0, 22}, {70, 80}}, UiArt::Lock(), menu::kInk)
          ->SetRaycastTarget(false);
      Picture("Need Star", &locked->transform(), {kCenter, {-30, -54}, {36, 36}}, UiArt::StarFull(), menu::kInk)
          ->SetRaycastTarget(false);
      levels->NumberValue = Label("Threshold", &locked->transform(), {kCenter, {40, -54}, {80, 40}}, "0", 30,
                                  menu::kInk, TextAnchor::MiddleLeft, true);
      levels->Lock = &locked->gameObject();
      levels->Unlock = &unlocked->gameObject();
      button->onClick.AddCall(levels, &Levels::Level);
      Pressable(button);
    }
  }
}

// ------------------------------------------------------------------ cards

struct CardViews {
  // The parts of a card that differ in use between vehicles and stages. BuildCard fills every
  // pointer; they only refer to objects in the scene, so copying or dropping the struct changes
  // nothing on screen.
  engine::Button* button;
  engine::Text* name;
  GameObject* lock;
  GameObject* unlock;
  GameObject* select;
  GameObject* background;
  engine::Text* price;
};

// Makes the look shared by vehicle and stage cards but attaches no purchase logic: the caller adds
// its own component, passes it these views and wires onClick. The number serves only as the
// button's object name.
CardViews BuildCard(engine::Transform* parent, int number, Vector2 at, Vector2 size, const std::string& name,
                    PictureMaker icon, bool gems) {
  CardViews v{};
  v.button = PushButton(std::to_string(number), parent, {kCenter, at, size}, UiArt::Panel(), menu::kCard);
  auto* card = &v.button->transform();
  v.background = &Frame("Background Select", card, size, Color::Rgb(70, 90, 130))->gameObject();
  v.select = &Frame("Select", card, size, menu::kGold)->gameObject();
  // The face is 14 units smaller than the two frames in both directions, leaving a rim of 7 on
  // each side for them. A card of 290 by 480 gets a face of 276 by 466.
  Frame("Face", card, {size.x - 14, size.y - 14}, menu::kCard);
  auto* picture = Picture("Icon", card, {kTop, {0, -95}, {size.x - 40, 130}}, nullptr, Color::White());
  picture->SetRaycastTarget(false);
  // The maker is moved into the queue, so icon must not be used after this line.
  ShowWhenShown(picture, std::move(icon));
  v.name = Label("Name", card, {kTop, {0, -185}, {size.x - 20, 44}}, engine::ToUpper(name), 30, menu::kInk,
                 TextAnchor::MiddleCenter, true);
  auto* locked = Node("Lock", card, {kBottom, {0, 50}, {size.x - 20, 70}});
  Picture("Padlock", &locked->transform(), {kLeft, {30, 0}, {44, 48}}, UiArt::Lock(), menu::kInk)
      ->SetRaycastTarget(false);
  // The offset of 30 makes room for the padlock. In a row 270 wide the padlock spans -127 to -83,
  // the currency icon -67 to -33 and the text -26 to 130, just inside the edge at 135.
  v.price = PriceTag(&locked->transform(), {30, 0}, gems);
  // Placed on the button rather than in the lock row, so its visibility does not depend on that
  // row.
  AddFeedback(v.button, {kBottom, {0, 104}, {size.x - 30, 28}});
  auto* unlocked = Node("Unlock", card, {kBottom, {0, 50}, {size.x - 20, 70}});
  Label("Owned", &unlocked->transform(), {kCenter, {}, {size.x - 20, 60}}, "OWNED", 28, menu::kGo,
        TextAnchor::MiddleCenter, true);
  v.lock = &locked->gameObject();
  v.unlock = &unlocked->gameObject();
  Label("Selected", &v.select->transform(), {kBottom, {0, 100}, {200, 30}}, "SELECTED", 22, menu::kGold,
        TextAnchor::MiddleCenter, true);
  Pressable(v.button);
  return v;
}

// Puts a small caption above a larger number and returns only the number, because the caption is
// fixed text.
engine::Text* Stat(engine::Transform* card, const char* caption, Vector2 at) {
  Label(std::string(caption) + " Caption", card, {kCenter, {at.x, at.y + 16}, {68, 26}}, caption, 14, menu::kDim);
  return Label(std::string(caption) + " Value", card, {kCenter, {at.x, at.y - 10}, {110, 32}}, "0", 26, menu::kInk,
               TextAnchor::MiddleCenter, true);
}

void BuildVehiclesTab(GameObject* tab, const GameContent& content, CarsSelectIcon& icon) {
  const int n = static_cast<int>(content.vehicles.size());
  const float width = 290, gap = 16;
  for (int i = 0; i < n; ++i) {
    const VehicleDef& def = content.vehicles[static_cast<size_t>(i)];
    // Centres the row on the tab whatever the count. The step is 306, so three cards stand at
    // -306, 0 and 306. Dividing by 2.0f keeps the half step for even counts: four cards start at
    // -459 and their outer edges reach 604, within the tab's 620, but a fifth would not fit.
    const float x = (static_cast<float>(i) - (n - 1) / 2.0f) * (width + gap);
    CardViews v = BuildCard(
        &tab->transform(), def.index, {x, 0}, {width, 480}, def.name, [def] { return MenuArt::VehicleIcon(def); },
        def.useBerlian);
    auto* card = v.button->gameObject().AddComponent<VehicleUnlock>();
    card->Lock = v.lock;
    card->Unlock = v.unlock;
    card->carsName = def.name;
    card->nameText = v.name;
    card->priceText = v.price;
    card->boxText = Stat(&v.button->transform(), "BOXES", {-90, -30});
    card->engineText = Stat(&v.button->transform(), "ENGINE", {-30 + 0, -30});
    card->fuelText = Stat(&v.button->transform(), "FUEL", {30 + 0, -30});
    card->tireText = Stat(&v.button->transform(), "TIRE", {90, -30});
    // Four stats across a 290 card: spread them evenly.
    card->boxText->rectTransform()->anchoredPosition.x = -102;
    card->engineText->rectTransform()->anchoredPosition.x = -34;
    card->fuelText->rectTransform()->anchoredPosition.x = 34;
    card->tireText->rectTransform()->anchoredPosition.x = 102;
    card->unlock = def.free;
    // The same flag chose the currency icon in BuildCard, so the two must stay in step. Both
    // prices are handed over, and the flag tells which one applies.
    card->useBerlian = def.useBerlian;
    card->priceBerlian = def.priceBerlian;
    card->priceCoins = def.priceCoins;
    card->box = def.cardBox;
    card->engine = def.cardEngine;
    card->fuel = def.cardFuel;
    card->tire = def.cardTire;
    card->select = v.select;
    card->backgroundSelect = v.background;
    // All vehicle cards share the selector that lives in the garage tab, which is how a card here
    // can reach the showroom.
    card->CarsSelect = &icon;
    v.button->onClick.AddCall(card, &VehicleUnlock::BuyOrSelect);
  }
}

// The chooser and the stage icon belong to the levels tab, so that tab has to be built first.
void BuildStagesTab(GameObject* tab, const GameContent& content, LevelChoose* chooser, StageSelectIcon* stageIcon) {
  const int n = static_cast<int>(content.stages.size());
  const float width = 360, gap = 24;
  for (int i = 0; i < n; ++i) {
    const StageDef& def = content.stages[static_cast<size_t>(i)];
    // The step is 384: three cards stand at -384, 0 and 384, with outer edges at 564 of the 620
    // available.
    const float x = (static_cast<float>(i) - (n - 1) / 2.0f) * (width + gap);
    CardViews v = BuildCard(
        &tab->transform(), def.index, {x, 0}, {width, 420}, def.name, [def] { return MenuArt::StageIcon(def); },
        def.useBerlian);
    auto* card = v.button->gameObject().AddComponent<StageUnlock>();
    card->Lock = v.lock;
    card->Unlock = v.unlock;
    card->carsName = def.name;
    card->nameText = v.name;
    card->priceText = v.price;
    card->unlock = def.free;
    card->useBerlian = def.useBerlian;
    card->priceBerlian = def.priceBerlian;
    card->priceCoins = def.priceCoins;
    card->select = v.select;
    card->backgroundSelect = v.background;
    card->levelChoose = chooser;
    card->stageSelect = stageIcon;
    // The range is taken from the two ends of the list, so it reads correctly only if the levels
    // are in ascending order without gaps: 7 to 12 gives "LEVELS 7-12". The empty test is needed
    // because front and back on an empty vector are undefined; such a stage shows "0-0".
    const int first = def.levels.empty() ? 0 : def.levels.front();
    const int last = def.levels.empty() ? 0 : def.levels.back();
    Label("Levels", &v.button->transform(), {kCenter, {0, -40}, {width - 40, 36}},
          "LEVELS " + std::to_string(first) + "-" + std::to_string(last), 24, menu::kDim);
    v.button->onClick.AddCall(card, &StageUnlock::BuyOrSelect);
  }
}

// ------------------------------------------------------------------ garage and shop

CarsSelectIcon* BuildGarageTab(GameObject* tab, const GameContent& content) {
  auto* root = &tab->transform();
  auto* show = Picture("Showroom", root, {kLeft, {240, 0}, {460, 480}}, UiArt::Panel(), menu::kPanel);
  auto* icon = Node("Vehicle Icon", &show->transform(), {kCenter, {0, 20}, {420, 300}})
                   ->gameObject()
                   .AddComponent<CarsSelectIcon>();
  // Sized by the highest index rather than the count, so gaps in the numbering are allowed:
  // indices 1, 2 and 5 give six slots, with 0, 3 and 4 empty. That is also why the loop below
  // checks only the lower bound.
  int highest = 0;
  for (const auto& v : content.vehicles) highest = std::max(highest, v.index);
  icon->Cars.resize(static_cast<size_t>(highest) + 1);
  for (const auto& v : content.vehicles) {
    if (v.index < 1) continue;
    auto* pic = Picture("Vehicle " + std::to_string(v.index), &icon->transform(), {kCenter, {}, {420, 220}}, nullptr,
                        Color::White());
    ShowWhenShown(pic, [v] { return MenuArt::VehicleIcon(v); });
    pic->SetRaycastTarget(false);
    Label("Name", &pic->transform(), {kBottom, {0, -50}, {400, 50}}, engine::ToUpper(v.name), 36, menu::kInk,
          TextAnchor::MiddleCenter, true);
    icon->Cars[static_cast<size_t>(v.index)] = &pic->gameObject();
  }
  // The grid is two by two, so entries after the fourth are not shown. For i = 3 the column and
  // row are both 1, giving x = 470, y = -120.
  for (size_t i = 0; i < content.garage.size() && i < 4; ++i) {
    const GarageDef& g = content.garage[i];
    const int column = i % 2, row = i / 2;
    const float x = 140.0f + 330.0f * static_cast<float>(column);
    const float y = 120.0f - 240.0f * static_cast<float>(row);
    auto* button = PushButton(g.garageName, root, {kCenter, {x, y}, {310, 220}}, UiArt::Panel(), menu::kCard);
    auto* b = &button->transform();
    auto* garage = button->gameObject().AddComponent<Garage>();
    garage->garageName = g.garageName;
    garage->maxUpgrade = g.maxUpgrade;
    garage->useBerlian = g.useBerlian;
    garage->priceBerlian = g.priceBerlian;
    garage->priceCoins = g.priceCoins;
    // Within the loop this name hides the showroom selector declared above; the return after the
    // loop still gives the selector.
    auto* icon = Picture("Icon", b, {kTopLeft, {60, -60}, {80, 80}}, nullptr, Color::White());
    icon->SetRaycastTarget(false);
    // Only the kind is captured, since the picture depends on nothing else.
    ShowWhenShown(icon, [kind = g.kind] { return MenuArt::UpgradeIcon(kind); });
    garage->textName = Label("Name", b, {kTopLeft, {110, -45}, {186, 40}, {0, 0.5f}}, engine::ToUpper(g.garageName), 23,
                             menu::kInk, TextAnchor::MiddleLeft, true);
    garage->textUpdate =
        Label("Level", b, {kTopLeft, {110, -85}, {220, 40}, {0, 0.5f}}, "0/0", 26, menu::kDim, TextAnchor::MiddleLeft);
    garage->priceText = PriceTag(b, {0, -60}, g.useBerlian);
    AddFeedback(button, {kCenter, {0, -26}, {280, 26}});
    // PriceTag returns just its text, so the icon is looked up by the object name given there.
    // Renaming it would leave priceIcon unset without any error.
    if (auto* currency = b->Find("Currency")) garage->priceIcon = &currency->gameObject();
    // Each kind has its own upgrade method. There is no default, so a new kind needs a case here
    // or its button does nothing when clicked.
    switch (g.kind) {
      case UpgradeKind::Engine:
        button->onClick.AddCall(garage, &Garage::UpgradeEngine);
        break;
      case UpgradeKind::Suspension:
        button->onClick.AddCall(garage, &Garage::UpgradeSuspension);
        break;
      case UpgradeKind::Fuel:
        button->onClick.AddCall(garage, &Garage::UpgradeFuel);
        break;
      case UpgradeKind::Tire:
        button->onClick.AddCall(garage, &Garage::UpgradeTire);
        break;
    }
    Pressable(button);
  }
  return icon;
}

void BuildShopTab(GameObject* tab, const GameContent& content) {
  const int n = static_cast<int>(content.shop.size());
  const float width = 340, gap = 30;
  for (int i = 0; i < n; ++i) {
    const ShopOfferDef& o = content.shop[static_cast<size_t>(i)];
    const float x = (static_cast<float>(i) - (n - 1) / 2.0f) * (width + gap);
    auto* button = PushButton("Offer " + std::to_string(i + 1), &tab->transform(), {kCenter, {x, 0}, {width, 360}},
                              UiArt::Panel(), menu::kCard);
    auto* shop = button->gameObject().AddComponent<Shop>();
    shop->useBerlian = o.useBerlian;
    shop->priceBerlian = o.priceBerlian;
    shop->priceCoins = o.priceCoins;
    shop->valueBerlian = o.valueBerlian;
    shop->valueCoins = o.valueCoins;
    auto* b = &button->transform();
    // An offer trades one currency for the other: paid in gems it gives coins, otherwise it gives
    // gems. The picture and the amount follow this flag, while the price uses the opposite
    // currency.
    const bool getsCoins = o.useBerlian;
    Picture("Gets", b, {kCenter, {0, 80}, {110, 110}}, getsCoins ? UiArt::Coin() : UiArt::Gem(), menu::kInk)
        ->SetRaycastTarget(false);
    const std::string amount = getsCoins ? FormatMoney(o.valueCoins, MoneyFormat()) : std::to_string(o.valueBerlian);
    Label("Amount", b, {kCenter, {0, -10}, {width - 20, 50}}, "+" + amount, 40, menu::kInk, TextAnchor::MiddleCenter,
          true);
    Label("For", b, {kCenter, {0, -70}, {width - 20, 30}}, "FOR", 20, menu::kDim);
    auto* price = PriceTag(b, {0, -115}, o.useBerlian);
    AddFeedback(button, {kCenter, {0, -152}, {width - 30, 26}});
    // An offer's price does not change, so it is written once here. Coins go through the money
    // format, gems are plain digits.
    price->SetText(o.useBerlian ? std::to_string(o.priceBerlian) : FormatMoney(o.priceCoins, MoneyFormat()));
    button->onClick.AddCall(shop, &Shop::Buys);
    Pressable(button);
  }
}

}  // namespace

// Returns all five tabs still active; showing just one is left to the caller.
MenuTabs BuildMenuTabs(engine::Transform* canvas, const GameContent& content, StarMenu& starMenu) {
  MenuTabs tabs;
  tabs.levels = TabArea("Levels Tab", canvas);
  BuildLevelsTab(tabs.levels, content, starMenu);
  tabs.garage = TabArea("Garage Tab", canvas);
  CarsSelectIcon* icon = BuildGarageTab(tabs.garage, content);
  tabs.vehicles = TabArea("Vehicles Tab", canvas);
  BuildVehiclesTab(tabs.vehicles, content, *icon);
  tabs.stages = TabArea("Stages Tab", canvas);
  // The lookup is by type, so the levels tab should hold one component of each of these types.
  BuildStagesTab(tabs.stages, content, tabs.levels->GetComponentInChildren<LevelChoose>(true),
                 tabs.levels->GetComponentInChildren<StageSelectIcon>(true));
  tabs.shop = TabArea("Shop Tab", canvas);
  BuildShopTab(tabs.shop, content);
  return tabs;
}
