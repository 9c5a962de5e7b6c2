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
      // Rounding to thousandths absorbs small float differences; corner order still counts, so a
      // culled mesh must list a triangle's corners in the same order as the whole one.
      t[2 * k] = std::round(p.x * 1000) / 1000;
      t[2 * k + 1] = std::round(p.y * 1000) / 1000;
    }
    out.push_back(t);
  }
  return out;
}

// Tests the bounding box, which is stricter on the culling than the triangle itself: (0,0), (4,0),
// (0,4) counts as meeting a view from (3,3) to (5,5), although its slanted edge passes below that
// corner.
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

// Points one unit apart with heights between 0.5 and 3.5, the same on each call, so the whole and
// the culled mesh come from equal input.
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
    // Adds the drawable to the given object and returns it; the object is already moved and scaled
    // by then.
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
  // With scale 0.5 and offset -3, 1500 points span x from -3 to 746.5 and the 600-point outline
  // ends at 296.5. The first view therefore straddles the left end, the second lies inside the
  // long meshes but past the outline, and the last two lie past all three, where nothing is in
  // view.
  const WorldRect views[] = {{-10, -5, 14, 9}, {700, -3, 725, 11}, {1480, 0, 1510, 14}, {3000, 0, 3025, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* go = GameObject::Create("ground");
    // Moved and scaled, so the boxes are tested in the world, not in local units.
    go->transform().SetPosition({-3, 1, 0});
    go->transform().SetLocalScale({0.5f, 1.5f, 1});
    Drawable* d = c.make(*go);
    DrawMesh whole;
    // A default DrawView culls nothing, which makes this mesh the reference for the views below.
    d->BuildMesh(whole, DrawView{});
    const std::vector<Triangle> all = Triangles(whole);
    // Must stay above the 400 spare triangles allowed below; otherwise a mesh kept whole would
    // pass even with nothing in view.
    ASSERT_GT(all.size(), 500u);
    for (const WorldRect& r : views) {
      SCOPED_TRACE(r.xMin);
      DrawMesh culled;
      d->BuildMesh(culled, DrawView{{(r.xMin + r.xMax) / 2, (r.yMin + r.yMax) / 2}, r});
      const std::vector<Triangle> kept = Triangles(culled);
      // A multiset keeps duplicates, so a count of exactly 1 catches a triangle sent twice as well
      // as one dropped.
      const std::multiset<Triangle> keptSet(kept.begin(), kept.end());
      size_t inView = 0;
      for (const Triangle& t : all)
        if (Meets(t, r)) {
          ++inView;
          EXPECT_EQ(keptSet.count(t), 1u) << "a triangle in view was dropped";
        }
      // The runs kept may reach past the view a little, never across the level.
      EXPECT_LE(kept.size(), inView + 400) << "culling kept " << kept.size() << " of " << all.size();
      // Triangles sharing no corners need three vertices each, plus a little slack. Dropping only
      // the indices and still sending all vertices would break this: with no triangle kept, at
      // most 8 vertices may remain.
      EXPECT_LE(culled.vertices.size(), 3 * kept.size() + 8) << "vertices of culled runs were sent";
    }
  }
}

// A picture crossing the view's edge is cut to whole texels, which land where
// they did; a sky magnified so far that a few texels fill the view becomes a
// flat quad per texel, in that texel's colour, clipped to the view.
TEST_F(ViewCullingTest, PicturesReachingPastTheViewAreCutToWhatShows) {
  // Red holds the row and green the column times 30, at most 210, so each texel has its own colour
  // and a wrong one is noticed.
  auto sky = Texture2D::Create(8, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 8; ++x)
      sky->SetPixel32(x, y, {static_cast<uint8_t>(y), static_cast<uint8_t>(x * 30), 200, 255});
  auto* go = GameObject::Create("picture");
  go->transform().SetPosition({5, 2, 0});
  auto* r = go->AddComponent<SpriteRenderer>();
  r->SetSprite(Sprite::Create(sky, {0.5f, 0.5f}, 1));  // 8 x 256 units
  // Half alpha lets the cell check below tell whether the tint was applied.
  r->SetColor({1, 1, 1, 0.5f});

  struct Case {
    const char* name;
    float scale;
    WorldRect view;
    // True where one flat quad per texel is expected, false where a single textured quad is.
    bool cells;
  };
  // At scale 1 the picture spans x 1 to 9 and y -126 to 130, so the second view sees only x 6 to 9
  // and y 120 to 130. At scale 40 texel edges lie at x 5 and y 2, splitting the third view into
  // four cells, and at y 2002, splitting the last into two.
  const Case cases[] = {
      {"cut, one texel a unit", 1, {-2, 50, 22, 64}, false},
      {"cut at the picture's end", 1, {6, 120, 30, 134}, false},
      {"cells, a texel 40 views tall", 40, {-7, -5, 17, 9}, true},
      {"cells, far up the sky", 40, {100, 2000, 124, 2014}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    go->transform().SetLocalScale({c.scale, c.scale, 1});
    DrawMesh whole;
    r->BuildMesh(whole, DrawView{});
    ASSERT_EQ(whole.vertices.size(), 4u);
    // Vertices 0 and 3 are used as opposite corners, lowest and highest; the mappings below
    // interpolate between them.
    const DrawVertex& lo = whole.vertices[0];
    const DrawVertex& hi = whole.vertices[3];
    // The texel the whole picture shows at a world point.
    auto TexelAt = [&](Vector2 p) {
      // Carries the point's share of the width over to the uv range. If the corners have u 0 and
      // 1, x = 5.5 at scale 1 gives (5.5 - 1) / 8 = 0.5625, times 8 is 4.5, so column 4.
      const float u = lo.uv.x + (p.x - lo.position.x) / (hi.position.x - lo.position.x) * (hi.uv.x - lo.uv.x);
      const float v = lo.uv.y + (p.y - lo.position.y) / (hi.position.y - lo.position.y) * (hi.uv.y - lo.uv.y);
      return std::array<int, 2>{static_cast<int>(std::floor(u * 8)), static_cast<int>(std::floor(v * 256))};
    };
    // The part of the view that the picture covers; both kinds of cut are measured against it.
    const WorldRect shown{std::max(c.view.xMin, lo.position.x), std::max(c.view.yMin, lo.position.y),
                          std::min(c.view.xMax, hi.position.x), std::min(c.view.yMax, hi.position.y)};
    DrawMesh cut;
    r->BuildMesh(cut, DrawView{{(c.view.xMin + c.view.xMax) / 2, (c.view.yMin + c.view.yMax) / 2}, c.view});
    if (!c.cells) {
      ASSERT_EQ(cut.vertices.size(), 4u);
      EXPECT_EQ(cut.texture, sky.get());
      WorldRect box = WorldRect::Around(cut.vertices[0].position);
      for (const DrawVertex& v : cut.vertices) {
        box.Encapsulate(v.position);
        EXPECT_NEAR(v.uv.x * 8, std::round(v.uv.x * 8), 1e-3) << "not on a texel boundary";
        EXPECT_NEAR(v.uv.y * 256, std::round(v.uv.y * 256), 1e-2) << "not on a texel boundary";
        // The reverse of TexelAt: from the cut's uv back to where the whole picture draws it, so a
        // shifted or stretched cut shows up.
        const float wantX = lo.position.x + (v.uv.x - lo.uv.x) / (hi.uv.x - lo.uv.x) * (hi.position.x - lo.position.x);
        const float wantY = lo.position.y + (v.uv.y - lo.uv.y) / (hi.uv.y - lo.uv.y) * (hi.position.y - lo.position.y);
        EXPECT_NEAR(v.position.x, wantX, 1e-3f) << "the texel moved";
        EXPECT_NEAR(v.position.y, wantY, 1e-3f) << "the texel moved";
      }
      EXPECT_LE(box.xMin, shown.xMin);
      EXPECT_GE(box.xMax, shown.xMax);
      EXPECT_LE(box.yMin, shown.yMin);
      EXPECT_GE(box.yMax, shown.yMax);
      // Rounding out to whole texels may add at most one texel, c.scale units, on each side.
      EXPECT_LE(box.width(), shown.width() + 2 * c.scale + 1e-3f);
      EXPECT_LE(box.height(), shown.height() + 2 * c.scale + 1e-3f);
      continue;
    }
    EXPECT_EQ(cut.texture, nullptr);
    double area = 0;
    // Takes four consecutive vertices as one cell.
    for (size_t q = 0; q + 3 < cut.vertices.size(); q += 4) {
      WorldRect cell = WorldRect::Around(cut.vertices[q].position);
      for (size_t k = 1; k < 4; ++k) cell.Encapsulate(cut.vertices[q + k].position);
      EXPECT_GE(cell.xMin, shown.xMin - 1e-3f);
      EXPECT_LE(cell.xMax, shown.xMax + 1e-3f);
      EXPECT_GE(cell.yMin, shown.yMin - 1e-3f);
      EXPECT_LE(cell.yMax, shown.yMax + 1e-3f);
      area += static_cast<double>(cell.width()) * cell.height();
      // The cell's centre is sampled because its corners can lie on a texel edge, where rounding
      // could pick the neighbour.
      const auto texel = TexelAt({(cell.xMin + cell.xMax) / 2, (cell.yMin + cell.yMax) / 2});
      const Color want = sky->GetPixel(texel[0], texel[1]);
      const Color got = cut.vertices[q].color;
      EXPECT_NEAR(got.r, want.r, 1e-4f);
      EXPECT_NEAR(got.g, want.g, 1e-4f);
      EXPECT_NEAR(got.b, want.b, 1e-4f);
      EXPECT_NEAR(got.a, 0.5f, 1e-4f) << "the renderer's colour multiplies the texel";
    }
    // Cells are already held inside the shown part, so a smaller sum means a gap and a larger one
    // an overlap. The third view must add up to 24 * 14 = 336.
    EXPECT_NEAR(area, static_cast<double>(shown.width()) * shown.height(), 1e-2) << "the cells must tile what shows";
  }
}

}  // namespace
}  // namespace engine
