// The wallet and the one purchase rule every buyer of the menu follows.
#include "game/state/wallet.h"

#include <gtest/gtest.h>

#include <climits>

#include "game/menu/score_menu.h"
#include "game/state/game_keys.h"
#include "game/state/money_format.h"
#include "platform/prefs/prefs.h"
#include "tests/support/headless.h"

using engine::Prefs;

namespace {

// Checks buying, earning and displaying money against both places a balance lives: the stored keys
// and the static mirrors in ScoreMenu. A test that sets a balance writes Prefs first and then
// calls LoadMirrors, because the wallet works from the mirrors. The purchase cases then demand
// that effect, mirror and store agree, whether a purchase goes through or is refused. The
// remaining tests pin down the limits, the key spellings and the money format.
class WalletTest : public test::Headless {};

// The price reads as paid in gems or not, then the gem amount, then the coin amount, so {true, 10,
// 5} costs 10 gems and its 5 is ignored.
struct PurchaseCase {
  const char* name;
  int coins, gems;
  Wallet::Price price;
  bool allowed;
  bool bought;
  int coinsAfter, gemsAfter;
};

void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.name; }

class PurchaseRule : public test::Headless, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(PurchaseRule, TestsThePriceThenAppliesAndDebits) {
  const auto& c = GetParam();
  Prefs::SetInt("COINS", c.coins);
  Prefs::SetInt("BERLIAN", c.gems);
  Wallet::LoadMirrors();
  // Counting the effect shows that it runs exactly once on a purchase and not at all on a refusal.
  int effects = 0;
  const bool bought = Wallet::TryPurchase(
      c.price, [&] { ++effects; }, c.allowed);
  EXPECT_EQ(bought, c.bought);
  EXPECT_EQ(effects, c.bought ? 1 : 0);
  EXPECT_EQ(ScoreMenu::coin, c.coinsAfter);
  EXPECT_EQ(ScoreMenu::berlian, c.gemsAfter);
  // The fallback of -1 keeps a missing key from passing as a balance of 0.
  EXPECT_EQ(Prefs::GetInt("COINS", -1), c.coinsAfter);
  EXPECT_EQ(Prefs::GetInt("BERLIAN", -1), c.gemsAfter);
}

// The negative price needs its own refusal: 10 coins do cover -50, and the debit would raise the
// balance to 60.
INSTANTIATE_TEST_SUITE_P(
    Wallet, PurchaseRule,
    ::testing::Values(PurchaseCase{"ExactlyThePriceIsEnough", 500, 0, {false, 0, 500}, true, true, 0, 0},
                      PurchaseCase{"OneCoinShortIsRefused", 499, 0, {false, 0, 500}, true, false, 499, 0},
                      PurchaseCase{"GemPriceChecksOnlyGems", 100000, 9, {true, 10, 5}, true, false, 100000, 9},
                      PurchaseCase{"GemPriceDebitsOnlyGems", 100000, 10, {true, 10, 5}, true, true, 100000, 0},
                      PurchaseCase{
                          "ANotAllowedStepIsRefusedEvenWhenAffordable", 900, 0, {false, 0, 100}, false, false, 900, 0},
                      PurchaseCase{"ANegativePriceNeverPaysOut", 10, 0, {false, 0, -50}, true, false, 10, 0},
                      PurchaseCase{"AFreeItemCostsNothing", 0, 0, {false, 0, 0}, true, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The effect changes the wallet while the purchase is still under way; both the 1000 coins gained
// and the 20 gems spent must survive.
TEST_F(WalletTest, ExchangeEffectAddsTheOtherCurrencyBeforeTheDebit) {
  Prefs::SetInt("BERLIAN", 20);
  Wallet::LoadMirrors();
  EXPECT_TRUE(Wallet::TryPurchase({true, 20, 0}, [] { Wallet::AddCoins(1000); }));
  EXPECT_EQ(Prefs::GetInt("COINS", -1), 1000);
  EXPECT_EQ(Prefs::GetInt("BERLIAN", -1), 0);
}

// Adding 100 to five below the largest int stops at the largest int, while the gems go normally
// from 7 to 10. The last check covers the lower end.
TEST_F(WalletTest, AddScoreSaturatesInsteadOfWrapping) {
  Prefs::SetInt("COINS", INT_MAX - 5);
  Prefs::SetInt("BERLIAN", 7);
  Wallet::LoadMirrors();
  Wallet::AddScore(100, 3);
  EXPECT_EQ(Prefs::GetInt("COINS", 0), INT_MAX);
  EXPECT_EQ(Prefs::GetInt("BERLIAN", 0), 10);
  EXPECT_EQ(Wallet::SaturatingAdd(INT_MIN + 1, -10), INT_MIN);
}

TEST_F(WalletTest, AFreshInstallationHasAnEmptyWalletAndDefaultSelections) {
  Wallet::LoadMirrors();
  EXPECT_EQ(ScoreMenu::coin, 0);
  EXPECT_EQ(ScoreMenu::berlian, 0);
  // Nothing is written until the player changes it: every reader's own default
  // (vehicle 1, stage 1) is what a fresh installation runs on.
  for (std::string_view key : {GameKeys::kCoins, GameKeys::kBerlian, GameKeys::kSelectCars, GameKeys::kSelectStage})
    EXPECT_FALSE(Prefs::HasKey(key)) << key;
}

// The literals are written out on purpose: a respelled key, even a corrected one, would no longer
// find what players have saved.
TEST_F(WalletTest, KeysAreWrittenLetterForLetter) {
  EXPECT_EQ(GameKeys::StarVelue(0), "Star Velue0");
  EXPECT_EQ(GameKeys::Level(12), "Level12");
  EXPECT_EQ(GameKeys::EngineCars(3), "Engine Cars3");
  EXPECT_EQ(GameKeys::GarageLevel("Suspension", 2), "Suspension2");
  EXPECT_EQ(std::string(GameKeys::kTotalLevel), "Total Level");
}

// Groups are counted from the right, and a minus sign stays directly before the first digit.
TEST_F(WalletTest, MoneyIsGroupedBySingleSpaces) {
  const auto nfi = MoneyFormat();
  EXPECT_EQ(FormatMoney(0, nfi), "0");
  EXPECT_EQ(FormatMoney(1234, nfi), "1 234");
  EXPECT_EQ(FormatMoney(1234567, nfi), "1 234 567");
  EXPECT_EQ(FormatMoney(-1234, nfi), "-1 234");
}

}  // namespace
