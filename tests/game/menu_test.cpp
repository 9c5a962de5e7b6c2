// The menu: level buttons and star totals, vehicle and stage cards, garage,
// shop, wallet, and the sound settings.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "framework/ads/promo/reward_panel.h"
#include "game/audio/audio_manager.h"
#include "game/audio/music_sound.h"
#include "game/content/content.h"
#include "game/level/start_games.h"
#include "game/menu/button_bawah_select.h"
#include "game/menu/garage.h"
#include "game/menu/levels.h"
#include "game/menu/pad_navigator.h"
#include "game/menu/purchase_feedback.h"
#include "game/menu/score_menu.h"
#include "game/scenes/menu_art.h"
#include "game/scenes/ui_art.h"
#include "platform/audio/mixer.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/system/application.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "tests/game/game_fixture.h"

using engine::GameObject;
using engine::Prefs;

namespace {

// Plays the menu the way a player does: a test stores preferences, opens scene 0, presses objects
// on screen and then reads back preferences, labels, sprites and counts of started sounds. In
// finds an object inside one tab and ClickObject turns it into a pointer press at its screen
// position, so a press runs through the input code and not straight into a handler. What the menu
// should start from is stored before Open. Sound checks either compare running counts before and
// after a press or render the mixer's output and measure it.
class Menu : public test::GameRun {
 protected:
  void Open() {
    // The two frames let the scene start up and update before a test looks at it.
    StartGame(0);
    Frames(2);
  }
  // A child of a tab's content by name (names repeat across tabs: "2" is a
  // level, a vehicle and a stage).
  static GameObject* In(const char* tab, const char* name) {
    // A tab that is not open is not found, so the result is null until OpenTab has shown it.
    GameObject* root = GameObject::Find(tab);
    if (!root) return nullptr;
    // A depth-first walk with its own stack. Children are popped from the back, so of two equal
    // names under one parent the later one is returned.
    std::vector<engine::Transform*> todo{&root->transform()};
    while (!todo.empty()) {
      engine::Transform* t = todo.back();
      todo.pop_back();
      if (t->gameObject().name() == name && t != &root->transform()) return &t->gameObject();
      for (engine::Transform* c : t->children()) todo.push_back(c);
    }
    return nullptr;
  }
  void ClickObject(GameObject* go) {
    // A fatal assertion leaves only this helper: on null the failure is recorded, nothing is
    // pressed and the calling test runs on.
    ASSERT_NE(go, nullptr);
    const auto at = go->GetComponent<engine::RectTransform>()->ScreenPoint();
    // Down and up at the same point are queued together, so a single frame handles the whole
    // click.
    engine::Input::QueuePointerDown(8, at.x, at.y);
    engine::Input::QueuePointerUp(8, at.x, at.y);
    Frames(1);
  }
  // The caption is the button's upper-case one, while the content it opens is named in mixed case:
  // "VEHICLES" presses "Tab VEHICLES" and shows "Vehicles Tab".
  void OpenTab(const char* caption) { ASSERT_TRUE(Click(std::string("Tab ") + caption)); }
  // Writes only the store. ScoreMenu::coin is a separate copy, so the tests call this before Open.
  static void SetWallet(int coins, int gems) {
    Prefs::SetInt("COINS", coins);
    Prefs::SetInt("BERLIAN", gems);
  }
  // The panel cannot be found by name while it is closed, so it is opened before the toggle is
  // looked up, and closed again so that the next call starts from the same state.
  void OpenSettingsAnd(const std::function<void(engine::Toggle&)>& change) {
    ASSERT_TRUE(Click("Settings Button"));
    change(*GameObject::Find("Sound Toggle")->GetComponent<engine::Toggle>());
    ASSERT_TRUE(Click("Close Settings"));
  }
  // A running total, not the sounds of the last press: take a reading first and compare the
  // difference.
  static int Beeps() { return engine::Mixer::Get().VoicesStarted("Beep"); }
  static int Buys() { return engine::Mixer::Get().VoicesStarted("Buy"); }
};

TEST_F(Menu, AFreshInstallationShowsAnEmptyWalletNoStarsAndTheLevelsTab) {
  Open();
  EXPECT_EQ(ScoreMenu::coin, 0);
  EXPECT_EQ(ButtonBawahSelect::select, 4);
  EXPECT_NE(GameObject::Find("Levels Tab"), nullptr);
  EXPECT_EQ(GameObject::Find("Garage Tab"), nullptr);
  // 18 levels with three stars each make the 54.
  EXPECT_EQ(GameObject::Find("Star Text")->GetComponent<engine::Text>()->text(), "0/54");
  EXPECT_EQ(GameObject::Find("Coins")->GetComponent<engine::Text>()->text(), "0");
  EXPECT_EQ(Prefs::GetInt("Total Level", 0), 18);
  // The stored keys count from 0 and the levels from 1, so entry 0 belongs to level 1.
  EXPECT_EQ(Prefs::GetInt("Star Velue0", -1), Content().starThresholds[0]);
  EXPECT_EQ(Prefs::GetInt("Star Velue3", -1), Content().starThresholds[3]) << "entry 3 is level 4's threshold";
}

TEST_F(Menu, TheStarTotalIsRecomputedAndOpensLevelsByThreshold) {
  Prefs::SetInt("Level1", 3);
  Prefs::SetInt("Level2", 1);
  Prefs::SetInt("Star", 99);  // a stale cache
  Open();
  // 3 stars and 1 star make 4, and the sum replaces the stored 99.
  EXPECT_EQ(Prefs::GetInt("Star", 0), 4);
  const auto& thresholds = Content().starThresholds;
  for (int level = 1; level <= 6; ++level) {
    auto* button = In("Levels Tab", std::to_string(level).c_str());
    ASSERT_NE(button, nullptr);
    // The threshold is inclusive: with 4 stars a level that asks for exactly 4 is open, one that
    // asks for 5 is locked.
    const bool open = 4 >= thresholds[static_cast<size_t>(level - 1)];
    EXPECT_EQ(button->GetComponent<Levels>()->isOpen(), open) << level;
    EXPECT_EQ(button->transform().Find("Lock")->gameObject().activeSelf(), !open);
  }
}

TEST_F(Menu, AnOpenLevelShowsItsStarsInTheFirstSlotsAndADamagedCountFillsAtMostThree) {
  Prefs::SetInt("Level1", 2);
  // More than a level can earn. The count has to be cut to the number of slots before it is used
  // to fill them.
  Prefs::SetInt("Level2", 7);
  Open();
  auto* one = In("Levels Tab", "1")->GetComponent<Levels>();
  // Without this check two missing sprites would compare equal and the lines below would pass with
  // no star drawn.
  ASSERT_NE(one->StarObject, nullptr);
  EXPECT_EQ(one->Star[0]->sprite(), one->StarObject);
  EXPECT_EQ(one->Star[1]->sprite(), one->StarObject);
  EXPECT_NE(one->Star[2]->sprite(), one->StarObject);
  auto* two = In("Levels Tab", "2")->GetComponent<Levels>();
  for (auto& slot : two->Star) EXPECT_EQ(slot->sprite(), two->StarObject);
}

TEST_F(Menu, AnOpenLevelStartsThroughTheOverlayAndALockedOneOnlyBeeps) {
  Open();
  const int beeps = Beeps();
  // With no stars earned level 6 is locked. It is pressed first because the press on level 2
  // starts leaving the menu.
  ClickObject(In("Levels Tab", "6"));
  EXPECT_EQ(Beeps() - beeps, 1);
  EXPECT_FALSE(Levels::onLoaded);
  EXPECT_EQ(GameObject::Find("Loading"), nullptr);
  ClickObject(In("Levels Tab", "2"));
  EXPECT_TRUE(Levels::onLoaded);
  EXPECT_EQ(Levels::level, 2);
  // The press only raises the flag and the overlay. The scene changes some frames later, so the
  // test waits for it, up to a limit.
  ASSERT_TRUE(Until([] { return engine::SceneManager::GetActiveScene().buildIndex != 0; }, 14));
  // A level's number is also its scene's build index, and the loading flag is down again once that
  // scene is active.
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 2);
  EXPECT_FALSE(Levels::onLoaded);
}

// One row of the purchase table: name becomes the test's suffix, tab is the caption in upper case,
// button is the object's name inside the tab, and gems tells which currency is short and so which
// message is expected.
struct ShortCase {
  const char* name;
  const char* tab;
  const char* button;
  bool gems;
};

// Joins the menu's helpers with the row that GetParam returns.
class ShortOf : public Menu, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(ShortOf, APurchaseThatCannotBeAffordedSaysSoByThePriceAndStillBeeps) {
  const ShortCase& c = GetParam();
  SetWallet(0, 0);
  Open();
  OpenTab(c.tab);
  // Derives the content's name from the caption's first letter, which is enough for the three tabs
  // in the table. STAGES also begins with S and would lead to the shop, so a row for it needs a
  // finer choice here.
  GameObject* button = In((std::string(c.tab[0] == 'V'   ? "Vehicles"
                                       : c.tab[0] == 'S' ? "Shop"
                                                         : "Garage") +
                           " Tab")
                              .c_str(),
                          c.button);
  ASSERT_NE(button, nullptr);
  // Looked up through the parent's transform because the line starts out inactive.
  GameObject* line = &button->transform().Find("Short")->gameObject();
  EXPECT_FALSE(line->activeSelf());
  const int beeps = Beeps();
  ClickObject(button);
  EXPECT_EQ(Beeps() - beeps, 1);
  ASSERT_TRUE(line->activeSelf());
  EXPECT_EQ(line->GetComponent<engine::Text>()->text(), c.gems ? "Not enough gems" : "Not enough coins");
  // The extra 0.2 seconds carry the clock past the moment of hiding, so the check does not depend
  // on the exact frame.
  Seconds(PurchaseFeedback::kMessageSeconds + 0.2);
  EXPECT_FALSE(line->activeSelf()) << "the message is short";
}

// Vehicles and upgrades are tried in both currencies, the shop with its gem price. The names end
// up in the test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Menu, ShortOf,
                         ::testing::Values(ShortCase{"CoinVehicle", "VEHICLES", "2", false},
                                           ShortCase{"GemVehicle", "VEHICLES", "4", true},
                                           ShortCase{"CoinUpgrade", "GARAGE", "Engine", false},
                                           ShortCase{"GemUpgrade", "GARAGE", "Tire", true},
                                           ShortCase{"Exchange", "SHOP", "Offer 1", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, APurchasePopsItsCardAndTheBalanceCountsDown) {
  const VehicleDef& van = *Content().Vehicle(2);
  // The price plus 500 leaves exactly 500, a balance that the label can be compared with.
  SetWallet(van.priceCoins + 500, 0);
  Open();
  OpenTab("VEHICLES");
  GameObject* card = In("Vehicles Tab", "2");
  // The card's own scale is measured before the press, since the pop is judged relative to it and
  // has to return to it.
  const float rest = card->transform().localScale().x;
  ClickObject(card);
  ASSERT_EQ(Prefs::GetInt("Cars2", 0), 1);
  EXPECT_EQ(ScoreMenu::coin, 500);
  // Six frames land in the middle of both animations. The balance itself is already 500 by now;
  // only the label is still on its way there.
  Frames(6);
  EXPECT_GT(card->transform().localScale().x, rest + 0.01f) << "the bought card pops";
  const std::string counting = GameObject::Find("Coins")->GetComponent<engine::Text>()->text();
  EXPECT_NE(counting, "500") << "the balance counts down rather than jumping";
  Seconds(1);
  EXPECT_NEAR(card->transform().localScale().x, rest, 1e-4f);
  EXPECT_EQ(GameObject::Find("Coins")->GetComponent<engine::Text>()->text(), "500");
}

// The purchase rule itself (exact price, one short, currencies, refusals) is
// the wallet's table; each buyer here shows only that its press reaches the
// rule with its own price and currency and applies its own effect.
TEST_F(Menu, AVehicleCardBuysWithItsOwnCurrencyAndPriceThenASecondClickSelectsIt) {
  const VehicleDef* hauler = nullptr;
  // Takes the last vehicle priced in gems, so the test does not depend on a fixed number in the
  // content.
  for (const auto& v : Content().vehicles)
    if (v.useBerlian) hauler = &v;
  ASSERT_NE(hauler, nullptr);
  // If both prices were equal, a purchase that read the wrong price field would go unnoticed.
  ASSERT_NE(hauler->priceBerlian, hauler->priceCoins);
  const std::string card = std::to_string(hauler->index);
  // Gems for exactly one purchase and far more coins than needed: 0 gems and an untouched million
  // afterwards show which price was charged and from which balance.
  SetWallet(1000000, hauler->priceBerlian);
  Open();
  OpenTab("VEHICLES");
  const int buys = Buys();
  ClickObject(In("Vehicles Tab", card.c_str()));
  EXPECT_EQ(Buys() - buys, 1);
  EXPECT_EQ(Prefs::GetInt("Cars" + card, 0), 1);
  EXPECT_EQ(Prefs::GetInt("BERLIAN", -1), 0) << "the gem price, from the gems";
  EXPECT_EQ(Prefs::GetInt("COINS", -1), 1000000);
  // The key must be missing altogether. Reading it with a default would hide a selection of
  // vehicle 1 written by mistake.
  EXPECT_FALSE(Prefs::HasKey("SELECT Cars")) << "buying does not select";
  ClickObject(In("Vehicles Tab", card.c_str()));
  EXPECT_EQ(Prefs::GetInt("SELECT Cars", 1), hauler->index);
  EXPECT_EQ(Buys() - buys, 1) << "an owned card is selected, not bought again";
  // The selection marks are checked after a further frame, which gives both cards time to follow
  // the new selection.
  Frames(1);
  EXPECT_TRUE(In("Vehicles Tab", card.c_str())->transform().Find("Select")->gameObject().activeSelf());
  EXPECT_FALSE(In("Vehicles Tab", "1")->transform().Find("Select")->gameObject().activeSelf());
}

TEST_F(Menu, AStageCardBuysWithItsOwnCurrencyAndPrice) {
  const StageDef* stage = nullptr;
  // A free stage has nothing to buy and a gem stage would not test the coin path. The last stage
  // that is neither is used.
  for (const auto& st : Content().stages)
    if (!st.free && !st.useBerlian) stage = &st;
  ASSERT_NE(stage, nullptr);
  const std::string card = std::to_string(stage->index);
  // The exact coin price has to leave 0, while the 1000 gems must stay as they are.
  SetWallet(stage->priceCoins, 1000);
  Open();
  OpenTab("STAGES");
  const int buys = Buys();
  ClickObject(In("Stages Tab", card.c_str()));
  EXPECT_EQ(Buys() - buys, 1);
  EXPECT_EQ(Prefs::GetInt("Stage" + card, 0), 1);
  EXPECT_EQ(Prefs::GetInt("COINS", -1), 0) << "the coin price, from the coins";
  EXPECT_EQ(Prefs::GetInt("BERLIAN", -1), 1000);
}

TEST_F(Menu, PriceLabelsGroupWithSpacesAndFreeCardsShowTheirName) {
  Open();
  OpenTab("VEHICLES");
  auto* jeep = In("Vehicles Tab", "3");
  // The price hangs under the lock, so it belongs to a card that is not owned yet. 6000 is written
  // with a space before the last three digits.
  EXPECT_EQ(jeep->transform().Find("Lock")->Find("Price")->gameObject().GetComponent<engine::Text>()->text(), "6 000");
  auto* pickup = In("Vehicles Tab", "1");
  EXPECT_EQ(pickup->transform().Find("Name")->gameObject().GetComponent<engine::Text>()->text(), "PICKUP");
  EXPECT_TRUE(pickup->transform().Find("Select")->gameObject().activeSelf()) << "vehicle 1 is selected by default";
}

TEST_F(Menu, SelectingAStageSwitchesTheLevelPageAndAnUnknownStoredStageFallsBack) {
  // Stage 2 is owned beforehand, so the click below selects it and does not try to buy it.
  Prefs::SetInt("Stage2", 1);
  Open();
  OpenTab("STAGES");
  ClickObject(In("Stages Tab", "2"));
  EXPECT_EQ(Prefs::GetInt("SELECT Stage", 1), 2);
  OpenTab("LEVELS");
  Frames(1);
  EXPECT_NE(GameObject::Find("Page 2"), nullptr);
  EXPECT_EQ(GameObject::Find("Page 1"), nullptr);
  engine::ResetRun();  // a new run of the game on the same store
  // Has to exist before the menu opens, because the complaint about the stored stage is logged
  // while the scene comes up.
  engine::LogCapture log;
  // No stage has this number. The menu shows page 1 and names the key in the log.
  Prefs::SetInt("SELECT Stage", 9);
  Open();
  EXPECT_NE(GameObject::Find("Page 1"), nullptr);
  EXPECT_TRUE(log.ContainsText("SELECT Stage"));
}

TEST_F(Menu, GarageUpgradesAreKeptPerVehicleUpToTheirMaximum) {
  // Has to cover every engine step and one tire step. With too little the presses would beep and
  // the counts below would fall short.
  SetWallet(100000, 100);
  Prefs::SetInt("Cars2", 1);
  Open();
  OpenTab("VEHICLES");
  ClickObject(In("Vehicles Tab", "2"));
  OpenTab("GARAGE");
  Frames(1);
  const GarageDef& engineDef = *Content().Garage(UpgradeKind::Engine);
  GameObject* button = In("Garage Tab", engineDef.garageName.c_str());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetComponent<Garage>()->vehicle(), 2) << "the garage follows the vehicle selected meanwhile";
  // Each press buys one step. With a maximum of 5, five presses would store a bonus of 50 under
  // "Engine Cars2" and the step count 5 under the garage name followed by the vehicle number.
  for (int i = 0; i < engineDef.maxUpgrade; ++i) ClickObject(button);
  EXPECT_EQ(Prefs::GetInt("Engine Cars2", 0), 10 * engineDef.maxUpgrade);
  EXPECT_EQ(Prefs::GetInt(engineDef.garageName + "2", 0), engineDef.maxUpgrade);
  EXPECT_EQ(Prefs::GetInt("Engine Cars1", 0), 0);
  // Read after the last paid step, so the comparison shows that the press at the maximum costs
  // nothing.
  const int coins = ScoreMenu::coin;
  const int beeps = Beeps();
  ClickObject(button);
  EXPECT_EQ(Beeps() - beeps, 1) << "at the maximum a step only beeps";
  EXPECT_EQ(ScoreMenu::coin, coins);
  EXPECT_EQ(button->transform().Find("Level")->gameObject().GetComponent<engine::Text>()->text(),
            std::to_string(engineDef.maxUpgrade) + "/" + std::to_string(engineDef.maxUpgrade));
  EXPECT_EQ(button->transform().Find("Price")->gameObject().GetComponent<engine::Text>()->text(), "MAX")
      << "a maxed upgrade has no price left";
  EXPECT_FALSE(button->transform().Find("Currency")->gameObject().activeSelf());
  // The reload builds the button afresh, so its MAX has to come from the stored step count and not
  // from the last purchase.
  engine::SceneManager::LoadScene(0);
  Frames(3);
  OpenTab("GARAGE");
  Frames(1);
  EXPECT_EQ(In("Garage Tab", engineDef.garageName.c_str())
                ->transform()
                .Find("Price")
                ->gameObject()
                .GetComponent<engine::Text>()
                ->text(),
            "MAX")
      << "and still shows MAX in a later visit";
  // The tire keeps only its step count; the engine's bonus must not move when it is bought.
  const GarageDef& tire = *Content().Garage(UpgradeKind::Tire);
  ClickObject(In("Garage Tab", tire.garageName.c_str()));
  EXPECT_EQ(Prefs::GetInt(tire.garageName + "2", 0), 1);
  EXPECT_EQ(Prefs::GetInt("Engine Cars2", 0), 10 * engineDef.maxUpgrade) << "a tire step stores no bonus";
}

// A selection that names no owned vehicle falls back to vehicle 1 everywhere:
// the garage shows vehicle 1's steps and buys them for vehicle 1.
TEST_F(Menu, TheGarageBuysForTheVehicleItShowsWhenTheSelectionNamesNone) {
  SetWallet(100000, 100);
  Prefs::SetInt("SELECT Cars", 77);
  // A trap for the fallback: a garage that followed number 77 would show level 4 and raise this
  // count to 5. Vehicle 1 shows level 0 and this 4 survives the purchase.
  Prefs::SetInt("Engine77", 4);
  Open();
  OpenTab("GARAGE");
  const GarageDef& engineDef = *Content().Garage(UpgradeKind::Engine);
  GameObject* button = In("Garage Tab", engineDef.garageName.c_str());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetComponent<Garage>()->vehicle(), 1);
  EXPECT_EQ(button->GetComponent<Garage>()->level(), 0);
  ClickObject(button);
  EXPECT_EQ(Prefs::GetInt("Engine Cars1", 0), 10);
  EXPECT_EQ(Prefs::GetInt(engineDef.garageName + "1", 0), 1);
  EXPECT_FALSE(Prefs::HasKey("Engine Cars77"));
  EXPECT_EQ(Prefs::GetInt(engineDef.garageName + "77", 0), 4);
}

TEST_F(Menu, TheExchangeAtExactlyThePriceLeavesZero) {
  // Offers are stored from 0 and their buttons are named from 1, so the first entry is "Offer 1".
  const ShopOfferDef& offer = Content().shop[0];
  ASSERT_TRUE(offer.useBerlian);
  SetWallet(0, offer.priceBerlian);
  Open();
  OpenTab("SHOP");
  ClickObject(In("Shop Tab", "Offer 1"));
  EXPECT_EQ(Prefs::GetInt("BERLIAN", -1), 0);
  EXPECT_EQ(Prefs::GetInt("COINS", -1), offer.valueCoins);
}

TEST_F(Menu, AnEarnedRewardPaysFifteenGemsAndTheLabelShowsItNextFrame) {
  SetWallet(12500, 12500);
  Open();
  ASSERT_TRUE(RewardPanel::instance);
  // Raising the event stands in for a reward that was earned. The gems are stored within this
  // call, 12500 + 15 = 12515, so the store is checked without a frame in between.
  RewardPanel::instance->OnEarnedReward.Raise();
  EXPECT_EQ(Prefs::GetInt("BERLIAN", 0), 12515);
  Frames(1);
  // The two labels are written differently: the gems without a gap, the coins with a space between
  // thousands.
  EXPECT_EQ(GameObject::Find("Gems")->GetComponent<engine::Text>()->text(), "12515");
  EXPECT_EQ(GameObject::Find("Coins")->GetComponent<engine::Text>()->text(), "12 500");
}

// Loudness of the next tenth of a second of the mixer's output.
float Loudness() {
  // Two interleaved channels of 4800 frames each, 9600 samples in all. Rendering moves the mixer
  // on, so each call hears the stretch after the previous one.
  std::vector<float> buf(4800 * 2);
  engine::Mixer::Get().Render(buf.data(), 4800);
  double sum = 0;
  for (float s : buf) sum += static_cast<double>(s) * s;
  // The root of the mean square: silence gives exactly 0 and a constant level of 0.5 gives 0.5.
  return static_cast<float>(std::sqrt(sum / static_cast<double>(buf.size())));
}

// Lets every sound that is playing run out.
void Drain() {
  // Thirty tenths make three seconds of output. A looping sound would outlast that, so the test
  // that listens for silence switches the music off first.
  for (int i = 0; i < 30; ++i) Loudness();
}

TEST_F(Menu, TheCoinSoundReallySoundsAndIsSilentWithSoundsOff) {
  Prefs::SetInt("Music Settings", 0);
  Open();
  Drain();
  EXPECT_EQ(Loudness(), 0.0f) << "music off: the menu is silent";
  AudioManager::Playshot("Coin");
  EXPECT_GT(Loudness(), 0.01f);
  Drain();
  // Names are matched by case: "coin" is not "Coin".
  AudioManager::Playshot("coin");
  AudioManager::Playshot("Horn");
  EXPECT_EQ(Loudness(), 0.0f) << "unknown names play nothing";
  OpenSettingsAnd([](engine::Toggle& sfx) { sfx.SetIsOn(false); });
  EXPECT_EQ(Prefs::GetInt("Sfx Settings", 1), 0);
  // Clears whatever the clicks in the settings may have started, so that only the coin sound is
  // measured.
  Drain();
  AudioManager::Playshot("Coin");
  EXPECT_EQ(Loudness(), 0.0f);
  OpenSettingsAnd([](engine::Toggle& sfx) { sfx.SetIsOn(true); });
  Drain();
  AudioManager::Playshot("Coin");
  EXPECT_GT(Loudness(), 0.01f) << "back on without a restart";
}

TEST_F(Menu, MusicSwitchedOffStaysOffWhenTheMenuIsLoadedAgain) {
  Open();
  auto* music = GameObject::Find("Settings Panel");
  EXPECT_EQ(music, nullptr) << "the panel is hidden until opened";
  ASSERT_TRUE(Click("Settings Button"));
  auto* toggle = GameObject::Find("Music Toggle")->GetComponent<engine::Toggle>();
  toggle->SetIsOn(false);
  // Muting and volume are kept apart: the slider below still stores 0.25 while the music is muted,
  // and both have to survive the reload.
  EXPECT_TRUE(MusicSound::Audio->mute());
  GameObject::Find("Music Volume")->GetComponent<engine::Slider>()->SetValue(0.25f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume Music", 1), 0.25f);
  engine::SceneManager::LoadScene(0);
  Frames(3);
  EXPECT_EQ(Prefs::GetInt("Music Settings", 1), 0);
  EXPECT_TRUE(MusicSound::Audio->mute());
  EXPECT_FLOAT_EQ(MusicSound::Audio->volume(), 0.25f);
}

TEST_F(Menu, ASwitchedOffToggleStillShowsWhatItSwitches) {
  Open();
  ASSERT_TRUE(Click("Settings Button"));
  for (const char* name : {"Music Toggle", "Sound Toggle"}) {
    GameObject* toggle = GameObject::Find(name);
    ASSERT_NE(toggle, nullptr) << name;
    // Found through the toggle because the mark is inactive while the switch is on.
    GameObject* off = &toggle->transform().Find("Off Mark")->gameObject();
    EXPECT_FALSE(off->activeSelf()) << name << " is on: its own icon shows";
    toggle->GetComponent<engine::Toggle>()->SetIsOn(false);
    Frames(1);
    EXPECT_TRUE(off->activeSelf()) << name << " is off: the off icon takes the check mark's place";
    // An active mark without a sprite would leave the switch with nothing to show what it is for.
    ASSERT_NE(off->GetComponent<engine::Image>()->sprite(), nullptr);
    toggle->GetComponent<engine::Toggle>()->SetIsOn(true);
    Frames(1);
    EXPECT_FALSE(off->activeSelf()) << name;
  }
}

// The settings' switch icons show only in the settings panel, so they are read
// when it first opens: each is there, and the right one, in the frame that
// shows it (the off icon in the frame its switch goes off).
TEST_F(Menu, TheSettingsSwitchIconsAreThereTheFrameTheyFirstShow) {
  Open();
  struct Case {
    const char* toggle;
    std::shared_ptr<engine::Sprite> on, off;
  };
  // The expected sprites are compared by pointer, so this relies on UiArt handing out the same
  // shared sprite that the panel uses.
  const Case cases[] = {{"Music Toggle", UiArt::MusicOn(), UiArt::MusicOff()},
                        {"Sound Toggle", UiArt::SoundOn(), UiArt::SoundOff()}};
  auto mark = [](engine::Toggle* t, const char* name) {
    return t->transform().Find(name)->gameObject().GetComponent<engine::Image>();
  };
  std::vector<engine::Toggle*> toggles;
  for (const Case& c : cases)
    for (auto* t : GameObject::Find("Canvas")->GetComponentsInChildren<engine::Toggle>(true))
      if (t->gameObject().name() == c.toggle) toggles.push_back(t);
  // Stops before the indexing below if a toggle is missing or exists twice.
  ASSERT_EQ(toggles.size(), 2u);
  for (engine::Toggle* t : toggles) {
    EXPECT_EQ(mark(t, "Checkmark")->sprite(), nullptr) << "read before the panel opened";
    EXPECT_EQ(mark(t, "Off Mark")->sprite(), nullptr);
  }
  ASSERT_TRUE(Click("Settings Button"));
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i].toggle);
    engine::Toggle* t = toggles[i];
    EXPECT_EQ(mark(t, "Checkmark")->sprite(), cases[i].on);
    EXPECT_EQ(mark(t, "Off Mark")->sprite(), nullptr) << "the switch is on: its off icon is not shown yet";
    t->SetIsOn(false);
    // The off icon may be read only when its switch goes off, and this one frame is all the time
    // it has.
    Frames(1);
    EXPECT_EQ(mark(t, "Off Mark")->sprite(), cases[i].off);
    t->SetIsOn(true);
  }
}

TEST_F(Menu, EscapeAsksQuitAndOnlyYesEndsTheGame) {
  Open();
  // Press and release get a frame each, so the next call counts as a new press and not as a key
  // still held.
  auto escape = [this] {
    engine::Input::QueueKeyDown(engine::Key::Escape);
    Frames(1);
    engine::Input::QueueKeyUp(engine::Key::Escape);
    Frames(1);
  };
  escape();
  GameObject* question = GameObject::Find("Question");
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->GetComponent<engine::Text>()->text(), "Quit?");
  ASSERT_TRUE(Click("Quit No"));
  EXPECT_EQ(GameObject::Find("Quit Dialog"), nullptr);
  // The first press opens the question and the second closes it; neither may request the end of
  // the game.
  escape();
  escape();
  EXPECT_EQ(GameObject::Find("Quit Dialog"), nullptr) << "Esc again closes the question";
  EXPECT_FALSE(engine::Engine::quitRequested());
  escape();
  ASSERT_TRUE(Click("Quit Yes"));
  EXPECT_TRUE(engine::Engine::quitRequested());
}

TEST_F(Menu, TheSettingsPanelHasAQuitButtonOnTheDesktopOnly) {
  Open();
  ASSERT_TRUE(Click("Settings Button"));
  ASSERT_TRUE(Click("Quit"));
  EXPECT_EQ(GameObject::Find("Settings Panel"), nullptr);
  EXPECT_NE(GameObject::Find("Quit Dialog"), nullptr) << "it asks first";
  EXPECT_FALSE(engine::Engine::quitRequested());

  // Set before the reload so that the menu is built for the new platform. The first half of the
  // test runs on the desktop.
  engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  engine::SceneManager::LoadScene(0);
  Frames(3);
  ASSERT_TRUE(Click("Settings Button"));
  EXPECT_EQ(GameObject::Find("Quit"), nullptr);
}

TEST_F(Menu, EscapeWithTheSettingsOpenClosesThemFirst) {
  Open();
  ASSERT_TRUE(Click("Settings Button"));
  engine::Input::QueueKeyDown(engine::Key::Escape);
  // The key stays down for a second frame: the press that closed the settings must not open the
  // quit question as well.
  Frames(2);
  EXPECT_EQ(GameObject::Find("Settings Panel"), nullptr);
  EXPECT_EQ(GameObject::Find("Quit Dialog"), nullptr);
}

TEST_F(Menu, TheCloudsDriftAndComeRoundAgain) {
  Open();
  // Finding by name gives a single object, so all untagged ones are collected and those with
  // another name dropped.
  std::vector<GameObject*> clouds = GameObject::FindGameObjectsWithTag("Untagged");
  std::erase_if(clouds, [](GameObject* go) { return go->name() != "Cloud"; });
  ASSERT_FALSE(clouds.empty());
  std::vector<float> before;
  for (GameObject* c : clouds) before.push_back(c->transform().position().x);
  Seconds(2);
  for (size_t i = 0; i < clouds.size(); ++i)
    EXPECT_GT(clouds[i]->transform().position().x, before[i] + 0.3f) << "cloud " << i << " stands still";
  Seconds(300);  // long enough to cross the sky many times over
  // Measured from the camera. Even at 0.15 units a second 300 seconds make 45 units of travel,
  // more than the 40 a cloud may be away.
  const float cam = engine::Camera::main()->transform().position().x;
  for (GameObject* c : clouds) EXPECT_LT(std::fabs(c->transform().position().x - cam), 40) << "it came round again";
}

TEST_F(Menu, AGameControllersStickMovesAFocusAndAPressesTheFocusedButton) {
  Open();
  auto* nav = engine::FindObjectOfType<PadNavigator>();
  ASSERT_NE(nav, nullptr);
  auto tap = [this](engine::Key key) {
    engine::Input::QueueKeyDown(key);
    Frames(1);
    engine::Input::QueueKeyUp(key);
    Frames(1);
  };
  // The first push has no button to start from, so it only places the focus.
  tap(engine::Key::PadDown);
  ASSERT_NE(nav->focused(), nullptr) << "the first push puts the focus somewhere";
  // Down as far as it goes: the tab bar at the bottom.
  for (int i = 0; i < 6; ++i) tap(engine::Key::PadDown);
  ASSERT_EQ(nav->focused()->gameObject().name().rfind("Tab ", 0), 0u) << nav->focused()->gameObject().name();
  // Left as far as it goes: the first tab, the garage.
  for (int i = 0; i < 6; ++i) tap(engine::Key::PadLeft);
  EXPECT_EQ(nav->focused()->gameObject().name(), "Tab GARAGE");
  EXPECT_GT(nav->focused()->transform().localScale().x, 1.0f) << "the focused button shows larger";
  tap(engine::Key::PadA);
  Frames(1);
  EXPECT_NE(GameObject::Find("Garage Tab"), nullptr) << "A pressed the focused tab";
  // Under the quit question only its two buttons can be reached.
  engine::Input::QueueKeyDown(engine::Key::Escape);
  Frames(2);
  // Pushing far to one side would leave the dialog if the buttons behind it could be reached.
  // Either answer may hold the focus in the end.
  for (int i = 0; i < 4; ++i) tap(engine::Key::PadRight);
  const std::string name = nav->focused()->gameObject().name();
  EXPECT_TRUE(name == "Quit Yes" || name == "Quit No") << name;
}

TEST_F(Menu, ALaterScenesOwnSoundPlayerRemovesItselfAndTheFirstServes) {
  Open();
  // Remembered as plain pointers to compare after the scene change: the player and its source must
  // outlive the menu.
  AudioManager* first = AudioManager::instance.get();
  auto* source = AudioManager::scr.get();
  engine::SceneManager::LoadScene(1);
  Frames(3);
  EXPECT_EQ(AudioManager::instance.get(), first);
  EXPECT_EQ(AudioManager::scr.get(), source);
  int players = 0;
  // Looks through every component, because the instance pointer alone would not reveal a second
  // player that is still alive.
  for (auto* c : engine::detail::AllComponents()) players += dynamic_cast<AudioManager*>(c) ? 1 : 0;
  EXPECT_EQ(players, 1);
}

}  // namespace

namespace {

// The sprite of the image `name` on the card or showroom entry `entry` of `tab`.
const std::shared_ptr<engine::Sprite>* ShownSprite(GameObject* entry, const char* name) {
  if (!entry) return nullptr;
  engine::Transform* t = name ? entry->transform().Find(name) : &entry->transform();
  if (!t || !t->gameObject().activeInHierarchy()) return nullptr;
  auto* image = t->gameObject().GetComponent<engine::Image>();
  return image ? &image->sprite() : nullptr;
}

}  // namespace

// The icons of the tabs the first frame does not show are only read when their
// tab opens: each must be there, and the right one, in the frame that shows it.
TEST_F(Menu, EveryTabsIconsAreThereTheFrameTheTabFirstOpens) {
  // Stage 2 is owned from the start, so the click near the end selects it.
  Prefs::SetInt("Stage2", 1);
  Open();
  const GameContent& content = Content();
  const StageDef* first = content.Stage(1);
  ASSERT_NE(first, nullptr);
  const auto* levelsIcon = ShownSprite(In("Levels Tab", "Stage 1"), nullptr);
  ASSERT_NE(levelsIcon, nullptr);
  EXPECT_EQ(*levelsIcon, MenuArt::StageIcon(*first));

  OpenTab("VEHICLES");
  for (const VehicleDef& v : content.vehicles) {
    const auto* icon = ShownSprite(In("Vehicles Tab", std::to_string(v.index).c_str()), "Icon");
    ASSERT_NE(icon, nullptr) << v.name;
    EXPECT_EQ(*icon, MenuArt::VehicleIcon(v)) << v.name;
  }
  OpenTab("STAGES");
  for (const StageDef& s : content.stages) {
    const auto* icon = ShownSprite(In("Stages Tab", std::to_string(s.index).c_str()), "Icon");
    ASSERT_NE(icon, nullptr) << s.name;
    EXPECT_EQ(*icon, MenuArt::StageIcon(s)) << s.name;
  }
  OpenTab("GARAGE");
  const VehicleDef* shown = nullptr;
  for (const VehicleDef& v : content.vehicles)
    if (const auto* icon = ShownSprite(In("Garage Tab", ("Vehicle " + std::to_string(v.index)).c_str()), nullptr)) {
      EXPECT_EQ(*icon, MenuArt::VehicleIcon(v)) << v.name;
      shown = &v;
    }
  EXPECT_NE(shown, nullptr) << "the showroom shows no vehicle";
  int upgrades = 0;
  for (auto* garage : GameObject::Find("Garage Tab")->GetComponentsInChildren<Garage>()) {
    const auto* icon = ShownSprite(&garage->gameObject(), "Icon");
    ASSERT_NE(icon, nullptr);
    // Only the presence of a picture is checked here, not which one it is.
    EXPECT_NE(*icon, nullptr) << garage->garageName;
    ++upgrades;
  }
  // With no upgrades found the loop would have checked nothing and passed.
  EXPECT_GT(upgrades, 0);

  // A stage card the levels tab had hidden gets its picture when it is chosen.
  OpenTab("STAGES");
  ClickObject(In("Stages Tab", "2"));
  OpenTab("LEVELS");
  const auto* second = ShownSprite(In("Levels Tab", "Stage 2"), nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(*second, MenuArt::StageIcon(*content.Stage(2)));
}
