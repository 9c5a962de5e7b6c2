// Long meshes handed over only where the view reaches, and pictures far larger
// than the view cut down to it: whatever is culled or cut must not change a
// pixel, so every test compares against the whole mesh of the same drawable.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "platform/render/shape_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/strip_renderer.h"
#include "platform/render/texture2d.h"
#include "tests/support/headless.h"

namespace engine {
namespace {

using Triangle = std::array<float, 6>;

// Triangles as world positions (rounded, so two meshes compare by value).
std::vector<Triangle> Triangles(const DrawMesh& mesh) {
  std::vector<Triangle> out;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    Triangle t{};
    for (size_t k = 0; k < 3; ++k) {
      const Vector2 p = mesh.vertices[static_cast<size_t>(mesh.indices[i + k])].position;
      t[2 * k] = std::round(p.x * 1000) / 1000;
      t[2 * k + 1] = std::round(p.y * 1000) / 1000;
    }
    out.push_back(t);
  }
  return out;
}

bool Meets(const Triangle& t, const WorldRect& r) {
  WorldRect box = WorldRect::Around({t[0], t[1]});
  box.Encapsulate({t[2], t[3]});
  box.Encapsulate({t[4], t[5]});
  return box.Overlaps(r);
}

class ViewCullingTest : public test::Headless {
 protected:
  void SetUp() override {
    test::Headless::SetUp();
    StartScene([] {});
  }
};

std::vector<Vector2> Hills(int points) {
  std::vector<Vector2> line;
  for (int i = 0; i < points; ++i) {
    const float x = static_cast<float>(i);
    line.push_back({x, 2 + std::sin(x * 0.3f) + 0.5f * std::sin(x * 1.7f)});
  }
  return line;
}

TEST_F(ViewCullingTest, ALongMeshKeepsEveryTriangleInViewAndFewBeyond) {
  struct Case {
    const char* name;
    std::function<Drawable*(GameObject&)> make;
  };
  const Case cases[] = {
      {"ground under a line",
       [](GameObject& go) -> Drawable* {
         auto* s = go.AddComponent<ShapeRenderer>();
         s->SetArea(Hills(1500), -60);
         return s;
       }},
      {"ear-clipped outline",
       [](GameObject& go) -> Drawable* {
         auto* s = go.AddComponent<ShapeRenderer>();
         std::vector<Vector2> outline = Hills(600);
         outline.push_back({599, -5});
         outline.push_back({0, -5});
         s->SetPoints(outline);
         return s;
       }},
      {"textured band",
       [](GameObject& go) -> Drawable* {
         auto* s = go.AddComponent<StripRenderer>();
         s->SetWidth(0.9f);
         s->SetTexture(Texture2D::Create(64, 16));
         s->SetPoints(Hills(1500));
         return s;
       }},
  };
  const WorldRect views[] = {{-10, -5, 14, 9}, {700, -3, 725, 11}, {1480, 0, 1510, 14}, {3000, 0, 3025, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* go = GameObject::Create("ground");
    // Moved and scaled, so the boxes are tested in the world, not in local units.
    go->transform().SetPosition({-3, 1, 0});
    go->transform().SetLocalScale({0.5f, 1.5f, 1});
    Drawable* d = c.make(*go);
    DrawMesh whole;
    d->BuildMesh(whole, DrawView{});
    const std::vector<Triangle> all = Triangles(whole);
    ASSERT_GT(all.size(), 500u);
    for (const WorldRect& r : views) {
      SCOPED_TRACE(r.xMin);
      DrawMesh culled;
      d->BuildMesh(culled, DrawView{{(r.xMin + r.xMax) / 2, (r.yMin + r.yMax) / 2}, r});
      const std::vector<Triangle> kept = Triangles(culled);
      const std::multiset<Triangle> keptSet(kept.begin(), kept.end());
      size_t inView = 0;
      for (const Triangle& t : all)
        if (Meets(t, r)) {
          ++inView;
          EXPECT_EQ(keptSet.count(t), 1u) << "a triangle in view was dropped";
        }
      // The runs kept may reach past the view a little, never across the level.
      EXPECT_LE(kept.size(), inView + 400) << "culling kept " << kept.size() << " of " << all.size();
      EXPECT_LE(culled.vertices.size(), 3 * kept.size() + 8) << "vertices of culled runs were sent";
    }
  }
}

// A sky picture stretched over ten times the view: cut to whole texels.
TEST_F(ViewCullingTest, AHugePictureIsCutToTheTexelsInViewAndLandsWhereItDid) {
  auto sky = Texture2D::Create(8, 256);
  auto* go = GameObject::Create("sky");
  go->transform().SetPosition({5, 2, 0});
  go->transform().SetLocalScale({40, 40, 1});
  auto* r = go->AddComponent<SpriteRenderer>();
  r->SetSprite(Sprite::Create(sky, {0.5f, 0.5f}, 1));  // 8 x 256 units, times 40

  DrawMesh whole;
  r->BuildMesh(whole, DrawView{});
  ASSERT_EQ(whole.vertices.size(), 4u);
  // World position of a texture coordinate on the whole quad.
  auto WorldOf = [&](Vector2 uv, const DrawMesh& m) {
    const DrawVertex& a = m.vertices[0];
    const DrawVertex& b = m.vertices[3];
    const float fx = (uv.x - a.uv.x) / (b.uv.x - a.uv.x), fy = (uv.y - a.uv.y) / (b.uv.y - a.uv.y);
    return Vector2{a.position.x + fx * (b.position.x - a.position.x),
                   a.position.y + fy * (b.position.y - a.position.y)};
  };

  const WorldRect views[] = {{-7, -5, 17, 9}, {100, 2000, 124, 2014}, {-160, -5000, -136, -4986}};
  for (const WorldRect& view : views) {
    SCOPED_TRACE(view.yMin);
    DrawMesh cut;
    r->BuildMesh(cut, DrawView{{(view.xMin + view.xMax) / 2, (view.yMin + view.yMax) / 2}, view});
    ASSERT_EQ(cut.vertices.size(), 4u);
    WorldRect box = WorldRect::Around(cut.vertices[0].position);
    for (const DrawVertex& v : cut.vertices) {
      box.Encapsulate(v.position);
      // On texel boundaries, and at the very place the whole quad shows that texel.
      EXPECT_NEAR(v.uv.x * 8, std::round(v.uv.x * 8), 1e-3);
      EXPECT_NEAR(v.uv.y * 256, std::round(v.uv.y * 256), 1e-2);
      const Vector2 want = WorldOf(v.uv, whole);
      EXPECT_NEAR(v.position.x, want.x, 0.01f);
      EXPECT_NEAR(v.position.y, want.y, 0.01f);
    }
    // Covers the part of the view the picture reaches, by at most a texel
    // (40 units) more on each side.
    EXPECT_LE(box.xMin, std::max(view.xMin, whole.vertices[0].position.x));
    EXPECT_GE(box.xMax, std::min(view.xMax, whole.vertices[3].position.x));
    EXPECT_LE(box.yMin, std::max(view.yMin, whole.vertices[0].position.y));
    EXPECT_GE(box.yMax, std::min(view.yMax, whole.vertices[3].position.y));
    EXPECT_LE(box.width(), view.width() + 2 * 40 + 0.01f);
    EXPECT_LE(box.height(), view.height() + 2 * 40 + 0.01f);
  }
}

}  // namespace
}  // namespace engine
