// Keys and pointers of the current frame, as components see them in Update,
// and a fresh run starting with no input at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/ui/ui_fixture.h"

using namespace engine;

namespace {

// Writes what it sees of one key each frame: d = down, u = up, h = held; and
// in `any` whether some key at all went down (D) or up (U).
struct KeyWatcher : Component {
  Key key = Key::Z;
  std::vector<std::string> frames;
  std::vector<std::string> any;
  void Update() override {
    std::string s;
    if (Input::GetKeyDown(key)) s += 'd';
    if (Input::GetKeyUp(key)) s += 'u';
    if (Input::GetKey(key)) s += 'h';
    frames.push_back(s.empty() ? "-" : s);
    std::string a;
    if (Input::anyKeyDown()) a += 'D';
    if (Input::anyKeyUp()) a += 'U';
    any.push_back(a.empty() ? "-" : a);
  }
};

using Seen = std::vector<std::string>;

class InputTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    watcher = GameObject::Create("watcher")->AddComponent<KeyWatcher>();
    Frames(1);  // its Start
    watcher->frames.clear();
    watcher->any.clear();
  }
  KeyWatcher* watcher = nullptr;
};

TEST_F(InputTest, DownAndUpLastOneFrameAndHeldLastsBetween) {
  Input::QueueKeyDown(Key::Z);
  Frames(3);
  Input::QueueKeyUp(Key::Z);
  Frames(2);
  EXPECT_EQ(watcher->frames, (Seen{"dh", "h", "h", "u", "-"}));
  EXPECT_EQ(watcher->any, (Seen{"D", "-", "-", "U", "-"}));
  // Outside a frame the per-frame sets are already cleared.
  EXPECT_FALSE(Input::GetKeyUp(Key::Z));
}

TEST_F(InputTest, ATapInsideOneFrameIsBothDownAndUpButNotHeld) {
  Input::QueueKeyDown(Key::Z);
  Input::QueueKeyUp(Key::Z);
  Frames(2);
  EXPECT_EQ(watcher->frames, (Seen{"du", "-"}));
  EXPECT_EQ(watcher->any, (Seen{"DU", "-"}));
}

TEST_F(InputTest, RepeatsUnmatchedUpsOtherKeysAndBadKeysChangeNothing) {
  Input::QueueKeyUp(Key::Z);  // never pressed
  Frames(1);
  Input::QueueKeyDown(Key::Z);
  Frames(1);
  Input::QueueKeyDown(Key::Z);  // keyboard repeat
  Input::QueueKeyDown(Key::Escape);
  Input::QueueKeyDown(static_cast<Key>(9999));
  Input::QueueKeyDown(Key::Count);
  Frames(1);
  EXPECT_EQ(watcher->frames, (Seen{"-", "dh", "h"}));
  EXPECT_EQ(watcher->any, (Seen{"-", "D", "D"})) << "an up of a key never pressed is no key going up";
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  EXPECT_FALSE(Input::GetKey(static_cast<Key>(9999)));
  EXPECT_FALSE(Input::GetKeyDown(static_cast<Key>(-1)));
}

TEST_F(InputTest, PointersCarryTheirPhaseForOneFrameAndLeaveAfterRelease) {
  Input::QueuePointerDown(3, 10, 20);
  Input::QueuePointerMove(4, 1, 1);  // not pressed: ignored
  Input::BeginFrame();
  ASSERT_EQ(Input::pointers().size(), 1u);
  EXPECT_EQ(Input::GetPointer(3)->phase, PointerPhase::Began);
  Input::EndFrame();
  EXPECT_EQ(Input::GetPointer(3)->phase, PointerPhase::Stationary);

  Input::QueuePointerMove(3, 30, 40);
  Input::BeginFrame();
  EXPECT_EQ(Input::GetPointer(3)->phase, PointerPhase::Moved);
  EXPECT_EQ(Input::GetPointer(3)->position, (Vector2{30, 40}));
  EXPECT_EQ(Input::GetPointer(3)->pressPosition, (Vector2{10, 20}));
  Input::EndFrame();

  Input::QueuePointerUp(3, 50, 60);
  Input::BeginFrame();
  EXPECT_EQ(Input::GetPointer(3)->phase, PointerPhase::Ended);
  ASSERT_EQ(Input::pointerEvents().size(), 1u);
  EXPECT_EQ(Input::pointerEvents()[0].type, PointerEvent::Type::Up);
  Input::EndFrame();
  EXPECT_EQ(Input::GetPointer(3), nullptr);
  EXPECT_TRUE(Input::pointerEvents().empty());
}

TEST_F(InputTest, ResetRunForgetsKeysPointersPressesQueueAndWindowSize) {
  Button* b = MakeButton("b", {640, 360});
  int downs = 0, ups = 0;
  b->onPointerDown.Add([&] { ++downs; });
  b->onPointerUp.Add([&] { ++ups; });
  Input::QueueKeyDown(Key::Space);
  Down(0, Px({640, 360}));
  Frames(1);
  ASSERT_TRUE(Input::GetKey(Key::Space));
  ASSERT_EQ(downs, 1);
  Screen::SetSize(800, 600);
  Input::QueueKeyDown(Key::Return);  // queued, never taken

  ResetRun();
  EXPECT_FALSE(Input::GetKey(Key::Space));
  EXPECT_TRUE(Input::pointers().empty());
  EXPECT_EQ(EventSystem::pressedObject(0), nullptr);
  EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
  EXPECT_EQ(Screen::height(), Screen::kDefaultHeight);
  Frames(1);
  EXPECT_FALSE(Input::GetKey(Key::Return));
  EXPECT_EQ(ups, 0);  // the old run's widgets are gone, not notified
}

}  // namespace
