// The on-screen log: every call writes its line into the label and adds one
// more copy of the line template under the parent; earlier copies stay.
#include <gtest/gtest.h>

#include "game/menu/debug_test.h"
#include "tests/support/headless.h"

namespace {

// Builds a small scene with a log, a label and a list, then calls the static Log functions and
// compares the label with the copies gathered in the list. The template reads the label at the
// moment of copying, so Log has to write text and colour first and call the template afterwards.
// The children's order is the order of the calls.
class OnScreenLog : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    StartScene([this] {
      auto* go = engine::GameObject::Create("Debug Log");
      log = go->AddComponent<DebugTest>();
      log->text = engine::GameObject::Create("Line Text")->AddComponent<engine::Text>();
      list = engine::GameObject::Create("Lines");
      log->parent = list;
      // Each copy shows the line the label holds when it is made.
      log->lineTemplate = [label = log->text](engine::Transform* parent) {
        auto* line = engine::GameObject::Create("Line", parent);
        auto* copy = line->AddComponent<engine::Text>();
        copy->SetText(label->text());
        copy->SetColor(label->color());
        return line;
      };
    });
  }
  std::string LineText(int i) const {
    return list->transform().GetChild(i)->gameObject().GetComponent<engine::Text>()->text();
  }

  // Belongs to the scene and must not be used after its object is destroyed.
  DebugTest* log = nullptr;
  engine::GameObject* list = nullptr;
};

TEST_F(OnScreenLog, EachCallAddsOneLineAndKeepsTheEarlierOnes) {
  EXPECT_EQ(DebugTest::instance.get(), log);
  const engine::Color red = engine::Color::Rgb(255, 0, 0);
  DebugTest::Log("first", red);
  EXPECT_EQ(log->text->text(), "first");
  EXPECT_EQ(log->text->color(), red);
  ASSERT_EQ(list->transform().childCount(), 1);
  // Without a colour the line is white, even after a red one.
  DebugTest::Log("second");
  EXPECT_EQ(log->text->color(), engine::Color::White());
  DebugTest::Log("third", red);
  ASSERT_EQ(list->transform().childCount(), 3);
  EXPECT_EQ(LineText(0), "first");
  EXPECT_EQ(LineText(1), "second");
  EXPECT_EQ(LineText(2), "third");
  EXPECT_EQ(list->transform().GetChild(1)->gameObject().GetComponent<engine::Text>()->color(), engine::Color::White());
}

TEST_F(OnScreenLog, WithoutALogTheCallsDoNothing) {
  engine::Destroy(&log->gameObject());
  // Gives the destruction a frame to take effect before the calls.
  Frames(1);
  DebugTest::Log("nobody listens");
  DebugTest::Log("nor here", engine::Color::Black());
  EXPECT_EQ(list->transform().childCount(), 0);
}

}  // namespace
