// Gathering the world drawables for the backend: drawing order, what is left
// out, culling against the view, and reuse of the list between frames.
#include "platform/render/draw_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/shape_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/strip_renderer.h"
#include "platform/render/texture2d.h"
#include "tests/support/headless.h"

namespace engine {
namespace {

class DrawListTest : public test::Headless {
 protected:
  // Ten pixels at ten pixels per unit make one unit, and the pivot in the middle puts the edges
  // half a unit from the position. The culling test depends on this size.
  std::shared_ptr<Sprite> sprite = Sprite::Create(Texture2D::Create(10, 10), {0.5f, 0.5f}, 10);  // 1x1 unit

  SpriteRenderer* MakeSprite(const std::string& name, int order, Vector2 at = {0, 0}, Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->transform().SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetSortingOrder(order);
    return r;
  }

  // Names in list order, so one comparison checks what was gathered and how it was sorted.
  static std::vector<std::string> Names(const DrawList& list) {
    std::vector<std::string> out;
    for (const DrawItem& item : list) out.push_back(item.drawable->name());
    return out;
  }
};

TEST_F(DrawListTest, SortedBySortingOrderThenCreation) {
  SpriteRenderer* sky = nullptr;
  StartScene([&] {
    MakeSprite("car", 5);
    sky = MakeSprite("sky", -10);
    MakeSprite("coin", 0);
    MakeSprite("wheel", 5);
    auto* hills = GameObject::Create("hills")->AddComponent<ShapeRenderer>();
    hills->SetPoints({{0, 0}, {4, 0}, {2, 3}});
    hills->SetSortingOrder(-5);
    MakeSprite("crate", 0);
  });
  DrawList list;
  GatherDrawList(list);
  // Equal orders fall back to creation: coin before crate at 0, car before wheel at 5. Sprites and
  // shapes share one sequence, so hills at -5 sits between sky and coin.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"sky", "hills", "coin", "crate", "car", "wheel"}));
  EXPECT_EQ(list[1].kind, DrawKind::Shape);
  EXPECT_EQ(list[0].kind, DrawKind::Sprite);

  // Order changes at run time take effect in the next gather.
  sky->SetSortingOrder(100);
  // The list is a snapshot: it has to be gathered again to show the new order, and gathering
  // replaces the old contents.
  GatherDrawList(list);
  EXPECT_EQ(Names(list).back(), "sky");
}

TEST_F(DrawListTest, SkipsInactiveObjectsDisabledRenderersAndEmptyOnes) {
  SpriteRenderer* off = nullptr;
  SpriteRenderer* disabled = nullptr;
  GameObject* parent = nullptr;
  StartScene([&] {
    MakeSprite("shown", 0);
    off = MakeSprite("inactive", 0);
    off->gameObject().SetActive(false);
    disabled = MakeSprite("disabled", 0);
    disabled->SetEnabled(false);
    parent = GameObject::Create("parent");
    // The child is active and enabled itself; what hides it is its inactive parent.
    MakeSprite("child", 0, {0, 0}, &parent->transform());
    parent->SetActive(false);
    GameObject::Create("no sprite")->AddComponent<SpriteRenderer>();
    GameObject::Create("no points")->AddComponent<ShapeRenderer>();
    // One point spans no length, so there is no band to draw.
    GameObject::Create("short strip")->AddComponent<StripRenderer>()->SetPoints({{0, 0}});
  });
  DrawList list;
  GatherDrawList(list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"shown"}));

  parent->SetActive(true);
  disabled->SetEnabled(true);
  GatherDrawList(list);
  // Both come back in their place by creation, not at the end as newly enabled.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"shown", "disabled", "child"}));

  // The parent is destroyed but no frame has run yet, so this gather has to skip its child on its
  // own.
  Destroy(parent);
  GatherDrawList(list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"shown", "disabled"})) << "a child of a doomed object is not drawn";
  Frames(1);
  GatherDrawList(list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"shown", "disabled"}));
}

TEST_F(DrawListTest, AViewLeavesOutWhatIsOutsideIt) {
  StartScene([&] {
    MakeSprite("here", 0, {0, 0});
    // The sprite's left side is at 5.4 - 0.5 = 4.9, inside the view's right edge at 5. Culling by
    // the position alone would drop it.
    MakeSprite("edge", 0, {5.4f, 0});  // its left side pokes into the view
    MakeSprite("far right", 0, {20, 0});
    MakeSprite("below", 0, {0, -9});
  });
  DrawView view{{0, 0}, {-5, -3, 5, 3}};
  DrawList list;
  GatherDrawList(list, &view);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"here", "edge"}));
  // The view moves to x 15 to 25, which now leaves out the two sprites near the origin and takes
  // in the one at 20.
  view = {{20, 0}, {15, -3, 25, 3}};
  GatherDrawList(list, &view);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"far right"}));
}

TEST_F(DrawListTest, AReusedListKeepsItsStorage) {
  StartScene([&] {
    // The orders cycle through 0 to 6 against creation order, so each gather has real sorting to
    // do.
    for (int i = 0; i < 50; ++i) MakeSprite("s" + std::to_string(i), i % 7);
  });
  DrawList list;
  GatherDrawList(list);
  ASSERT_EQ(list.size(), 50u);
  const DrawItem* storage = list.items().data();
  for (int frame = 0; frame < 10; ++frame) {
    GatherDrawList(list);
    // An unchanged address means the list was refilled without allocating a new buffer.
    EXPECT_EQ(list.items().data(), storage);
  }
}

}  // namespace
}  // namespace engine
