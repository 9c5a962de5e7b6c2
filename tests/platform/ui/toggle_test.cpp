// Toggles flip on click, notify real changes only, and show their checkmark
// only while on.
#include "platform/ui/toggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/ui/ui_fixture.h"

using namespace engine;

namespace {

class Toggles : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    auto* rt = Panel("music", {300, 300}, {60, 60});
    toggle = rt->gameObject().AddComponent<Toggle>();
    auto* mark = Panel("checkmark", {0, 0}, {40, 40}, &rt->transform());
    check = mark->GetComponent<Image>();
    // The checkmark lies over the middle of the toggle, where the tests tap, and must not take the
    // hit from it.
    check->SetRaycastTarget(false);
    toggle->graphic = check;
    // The graphic is assigned as a plain field, so the checkmark is brought in line with the state
    // by hand.
    toggle->UpdateVisuals();
    toggle->onValueChanged.Add([this](bool on) { changes.push_back(on); });
  }
  Toggle* toggle = nullptr;
  Image* check = nullptr;
  std::vector<bool> changes;
};

TEST_F(Toggles, AClickFlipsAndNotifies) {
  // The tests rely on a new toggle being on, and the expected order of changes below starts from
  // there.
  ASSERT_TRUE(toggle->isOn());
  EXPECT_TRUE(check->enabled());
  Tap({300, 300});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->enabled());
  Tap({300, 300});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(check->enabled());
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(Toggles, SettingTheSameStateOrWithoutNotifyRaisesNothingButStillShows) {
  toggle->SetIsOn(true);
  // Changes the state silently, yet the checkmark must go. SetIsOn(false) then meets the same
  // state and raises nothing.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(check->enabled());
  toggle->SetIsOn(false);
  EXPECT_TRUE(changes.empty());
  toggle->SetIsOn(true);
  EXPECT_EQ(changes, (std::vector<bool>{true}));
}

TEST_F(Toggles, PressedButReleasedElsewhereOrNotInteractableStaysAsItIs) {
  Down(0, Px({300, 300}));
  // The toggle covers x = 270 to 330, so this release is well outside it and the press must not
  // become a click.
  Up(0, Px({900, 300}));
  Frames(1);
  toggle->SetInteractable(false);
  Tap({300, 300});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(changes.empty());
}

}  // namespace
