// Texts of the menu's offers: the countdown on the offer button and the line
// breaks of texts that come from the configuration.
#include <gtest/gtest.h>

#include <string>

#include "game/menu/reward_offer.h"
#include "game/scenes/wrap_text.h"

namespace {

TEST(RewardOffer, CountdownShowsMinutesAndWholeSecondsRoundedUp) {
  struct Case {
    float seconds;
    const char* text;
  };
  for (const Case& c : {Case{600, "10:00"}, Case{59.2f, "1:00"}, Case{59.0f, "0:59"}, Case{0.05f, "0:01"},
                        Case{0, "0:00"}, Case{-3, "0:00"}, Case{65.5f, "1:06"}})
    EXPECT_EQ(RewardOffer::Countdown(c.seconds), c.text) << c.seconds;
}

TEST(WrapText, BreaksAtWordsWithinTheWidth) {
  struct Case {
    const char* text;
    int width;
    const char* wrapped;
  };
  for (const Case& c : {
           Case{"Lift, swing and stack containers", 14, "Lift, swing\nand stack\ncontainers"},
           Case{"short", 40, "short"},
           Case{"averyveryverylongword fits", 8, "averyveryverylongword\nfits"},  // never cut inside a word
           Case{"two  spaces\nkept line", 40, "two spaces\nkept line"},
           Case{"grüße über alles", 11, "grüße über\nalles"},  // letters, not bytes
           Case{"", 10, ""},
       })
    EXPECT_EQ(WrapText::Wrap(c.text, c.width), c.wrapped) << c.text;
}

}  // namespace
