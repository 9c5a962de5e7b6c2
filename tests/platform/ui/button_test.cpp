// Pointer press, release and click of buttons: a click only on release over
// the same button, a release always balanced, several pointers at once.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/platform/ui/ui_fixture.h"

using namespace engine;

namespace {

// Drives two buttons with queued pointer input and compares the exact order of what they report.
// Record hooks each button's callbacks so that they append to this shared log; a test queues Down,
// Move and Up, and Frames then lets the event system handle them. Nothing is logged until a frame
// runs, so expectations follow Frames or Tap. Later tests add components and handlers of their own
// to see what else hears a press, and when.
std::vector<std::string> g_events;

void Record(Button* b) {
  // Copied into each handler, so the handlers do not need the button pointer to label their
  // events.
  const std::string n = b->name();
  b->onPointerDown.Add([n] { g_events.push_back(n + ".down"); });
  b->onPointerUp.Add([n] { g_events.push_back(n + ".up"); });
  b->onClick.Add([n] { g_events.push_back(n + ".click"); });
}

using Events = std::vector<std::string>;

class Buttons : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The log outlives a test, so events of the previous one would otherwise be compared here.
    g_events.clear();
    gas = MakeButton("gas", {1100, 150});
    brake = MakeButton("brake", {180, 150});
    Record(gas);
    Record(brake);
  }
  // Down, Move and Up take screen pixels, while MakeButton and Tap take canvas points; Px converts
  // between them.
  Vector2 gasPx() const { return Px({1100, 150}); }
  Vector2 brakePx() const { return Px({180, 150}); }
  Vector2 elsewhere() const { return Px({640, 600}); }

  Button* gas = nullptr;
  Button* brake = nullptr;
};

TEST_F(Buttons, ClickComesOnReleaseOverTheButton) {
  Down(0, gasPx());
  Frames(1);
  EXPECT_EQ(g_events, (Events{"gas.down"}));
  EXPECT_EQ(gas->state(), SelectionState::Pressed);
  Frames(3);  // holding changes nothing
  EXPECT_EQ(g_events, (Events{"gas.down"}));
  Up(0, gasPx());
  Frames(1);
  EXPECT_EQ(g_events, (Events{"gas.down", "gas.up", "gas.click"}));
  EXPECT_EQ(gas->state(), SelectionState::Normal);
}

TEST_F(Buttons, DraggedOffGetsItsReleaseButNoClickAndBackOnClicks) {
  Down(0, gasPx());
  Move(0, elsewhere());
  // Press, drag and release all fall into one frame here; the next part spreads the drag over
  // several.
  Up(0, elsewhere());
  Frames(1);
  EXPECT_EQ(g_events, (Events{"gas.down", "gas.up"}));

  g_events.clear();
  Down(0, gasPx());
  Frames(1);
  Move(0, elsewhere());
  Frames(1);
  // Leaving the button does not cancel the press for good: what counts is where the pointer is on
  // release.
  Move(0, gasPx());
  Up(0, gasPx());
  Frames(1);
  EXPECT_EQ(g_events, (Events{"gas.down", "gas.up", "gas.click"}));

  // Released over another button: neither clicks, the other gets nothing.
  g_events.clear();
  Down(0, gasPx());
  Up(0, brakePx());
  Frames(1);
  EXPECT_EQ(g_events, (Events{"gas.down", "gas.up"}));
}

TEST_F(Buttons, TwoPointersHoldTwoButtonsAndReleaseIndependently) {
  Down(1, gasPx());
  Down(2, brakePx());
  Frames(1);
  EXPECT_EQ(g_events, (Events{"gas.down", "brake.down"}));
  EXPECT_TRUE(gas->isPressed());
  EXPECT_TRUE(brake->isPressed());
  // Presses are kept by pointer id, which is why releasing pointer 1 below leaves the brake held
  // by pointer 2.
  EXPECT_EQ(EventSystem::pressedObject(1), &gas->gameObject());
  EXPECT_EQ(EventSystem::pressedObject(2), &brake->gameObject());

  Up(1, gasPx());
  Frames(1);
  EXPECT_EQ(g_events, (Events{"gas.down", "brake.down", "gas.up", "gas.click"}));
  EXPECT_FALSE(gas->isPressed());
  EXPECT_TRUE(brake->isPressed());
  Frames(2);
  EXPECT_EQ(brake->state(), SelectionState::Pressed);
  Up(2, brakePx());
  Frames(1);
  EXPECT_EQ(g_events.back(), "brake.click");
  EXPECT_EQ(EventSystem::pressedObject(2), nullptr);
}

TEST_F(Buttons, ANonInteractableButtonGetsNothing) {
  gas->SetInteractable(false);
  EXPECT_EQ(gas->state(), SelectionState::Disabled);
  Tap({1100, 150});
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(EventSystem::pressedObject(0), nullptr);
}

TEST_F(Buttons, SwitchedOffWhilePressedGetsItsReleaseButNoClick) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*switchOff)(Button*);
  };
  const Case cases[] = {
      {"made non-interactable", [](Button* b) { b->SetInteractable(false); }},
      {"object deactivated", [](Button* b) { b->gameObject().SetActive(false); }},
      {"component disabled", [](Button* b) { b->SetEnabled(false); }},
  };
  for (const auto& c : cases) {
    g_events.clear();
    // All three switches are put back on, since each case turns off a different one on the same
    // button.
    gas->SetInteractable(true);
    gas->SetEnabled(true);
    gas->gameObject().SetActive(true);
    Down(0, gasPx());
    Frames(1);
    c.switchOff(gas);
    // This frame runs between the switch-off and the real release, so a second release event from
    // the Up below would show in the log.
    Frames(1);
    Up(0, gasPx());
    Frames(1);
    EXPECT_EQ(g_events, (Events{"gas.down", "gas.up"})) << c.what;
    EXPECT_FALSE(gas->isPressed()) << c.what;
  }
}

TEST_F(Buttons, DestroyedWhilePressedIsForgotten) {
  Down(0, gasPx());
  Frames(1);
  // The pointer gas must not be used after this; the checks below read only the log and the event
  // system.
  Destroy(&gas->gameObject());
  Frames(1);
  Up(0, gasPx());
  Frames(1);
  EXPECT_EQ(g_events, (Events{"gas.down"}));
  EXPECT_EQ(EventSystem::pressedObject(0), nullptr);
}

TEST_F(Buttons, ATapShorterThanAFrameStillClicks) {
  Down(0, gasPx());
  Up(0, gasPx());
  // Pointer 0 is reused within the same frame, so the queue must be worked through in order,
  // finishing the first tap before the second starts.
  Down(0, brakePx());
  Up(0, brakePx());
  Frames(1);
  EXPECT_EQ(g_events, (Events{"gas.down", "gas.up", "gas.click", "brake.down", "brake.up", "brake.click"}));
}

// The pedals are read by physics in the same frame they are pressed.
struct PedalReader : Component {
  bool* gas = nullptr;
  // One entry per physics step, holding the value that step saw.
  std::vector<bool> seen;
  void FixedUpdate() override { seen.push_back(*gas); }
};

TEST_F(Buttons, APressIsVisibleToThePhysicsStepsOfItsFrame) {
  // Static, so the handlers can reach it without a capture; it keeps its value between runs, hence
  // the reset on the next line.
  static bool held = false;
  held = false;
  gas->onPointerDown.Add([] { held = true; });
  gas->onPointerUp.Add([] { held = false; });
  auto* reader = GameObject::Create("reader")->AddComponent<PedalReader>();
  reader->gas = &held;
  // Frames of 0.02 s give one physics step each, so the three entries below match the frames
  // before, during and after the press.
  Frames(1, 0.02);
  Down(0, gasPx());
  Frames(1, 0.02);
  Up(0, gasPx());
  Frames(1, 0.02);
  EXPECT_EQ(reader->seen, (std::vector<bool>{false, true, false}));
}

// Components on the button's object that want the raw notifications.
struct Squash : Component, PointerHandler {
  void OnPointerDown(const PointerEventData& e) override {
    // The pointer id goes into the log to show that it reaches the handler: a tap with pointer 7
    // gives squash.down@7.
    g_events.push_back("squash.down@" + std::to_string(e.pointerId));
  }
  void OnPointerUp(const PointerEventData&) override { g_events.push_back("squash.up"); }
  void OnPointerClick(const PointerEventData&) override { g_events.push_back("squash.click"); }
};

TEST_F(Buttons, PointerHandlersOnTheButtonObjectHearTheSameEventsInComponentOrder) {
  // Added after the Button, so it comes second for each event.
  gas->gameObject().AddComponent<Squash>();
  Tap({1100, 150}, 7);
  EXPECT_EQ(g_events, (Events{"gas.down", "squash.down@7", "gas.up", "squash.up", "gas.click", "squash.click"}));
  // The button's pressable flag holds back its neighbours too.
  g_events.clear();
  gas->SetInteractable(false);
  Tap({1100, 150});
  EXPECT_TRUE(g_events.empty());
}

TEST_F(Buttons, AThrowingHandlerIsLoggedAndTheFrameGoesOn) {
  LogCapture log;
  // Added after the recording handler, so gas.down is logged before the throw.
  gas->onPointerDown.Add([] { throw std::runtime_error("pedal jammed"); });
  Down(0, gasPx());
  // Queued behind the failing press in the same frame; its event shows that the exception did not
  // stop the remaining input.
  Down(1, brakePx());
  Frames(1);
  EXPECT_TRUE(log.ContainsText("pedal jammed"));
  EXPECT_EQ(g_events, (Events{"gas.down", "brake.down"}));
  EXPECT_TRUE(gas->isPressed());
}

}  // namespace
