// The world-space triangles each drawable hands to the backend: placement by
// pivot and transform, flips, 9-slices, shapes, textured strips and parallax.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/parallax_layer.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/strip_renderer.h"
#include "platform/render/texture2d.h"
#include "platform/render/triangulate.h"
#include "tests/support/headless.h"

namespace engine {
namespace {

void ExpectNear(Vector2 got, Vector2 want, const char* what = "") {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

// The vertex of `mesh` at world position `p`; fails the test when there is none.
const DrawVertex* At(const DrawMesh& mesh, Vector2 p) {
  for (const DrawVertex& v : mesh.vertices)
    if (std::abs(v.position.x - p.x) < 1e-4f && std::abs(v.position.y - p.y) < 1e-4f) return &v;
  ADD_FAILURE() << "no vertex at " << p.x << "," << p.y;
  return nullptr;
}

double MeshArea(const DrawMesh& mesh) {
  double sum = 0;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vector2 a = mesh.vertices[static_cast<size_t>(mesh.indices[i])].position;
    const Vector2 b = mesh.vertices[static_cast<size_t>(mesh.indices[i + 1])].position;
    const Vector2 c = mesh.vertices[static_cast<size_t>(mesh.indices[i + 2])].position;
    sum += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  return sum;
}

class MeshTest : public test::Headless {
 protected:
  void SetUp() override {
    test::Headless::SetUp();
    StartScene([] {});
  }
  // 40x20 pixels at 20 per unit: 2 x 1 units, cut from the right half of an 80x20 sheet.
  std::shared_ptr<Texture2D> sheet = Texture2D::Create(80, 20);
  std::shared_ptr<Sprite> crate = Sprite::Create(sheet, PixelRect{40, 0, 40, 20}, {0.25f, 0}, 20);
  DrawMesh mesh;
  DrawView view{};
};

TEST_F(MeshTest, ASpriteSitsOnItsPivotAndFollowsItsTransform) {
  auto* go = GameObject::Create("crate");
  go->transform().SetPosition({10, 5});
  go->transform().SetLocalScale({2, 3, 1});
  auto* r = go->AddComponent<SpriteRenderer>();
  r->SetSprite(crate);
  r->SetColor({1, 1, 1, 0.5f});
  r->BuildMesh(mesh, view);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  ASSERT_EQ(mesh.indices.size(), 6u);
  EXPECT_EQ(mesh.texture, sheet.get());
  // Local rect [-0.5, 1.5] x [0, 1], scaled 2 x 3.
  const DrawVertex* bl = At(mesh, {9, 5});
  const DrawVertex* tr = At(mesh, {13, 8});
  ASSERT_TRUE(bl && tr);
  ExpectNear(bl->uv, {0.5f, 1}, "bottom-left shows the sheet's bottom of the right half");
  ExpectNear(tr->uv, {1, 0});
  EXPECT_EQ(bl->color.a, 0.5f);
  EXPECT_NEAR(MeshArea(mesh), 12.0, 1e-4);

  WorldRect bounds;
  ASSERT_TRUE(r->Bounds(bounds, view));
  EXPECT_EQ(bounds, (WorldRect{9, 5, 13, 8}));

  mesh.Clear();
  go->transform().SetLocalScale({1, 1, 1});
  go->transform().SetRotationZ(90);  // local x now points up
  r->BuildMesh(mesh, view);
  const DrawVertex* turned = At(mesh, {10, 4.5f});  // the bottom-left corner, turned a quarter
  ASSERT_TRUE(turned);
  ExpectNear(turned->uv, {0.5f, 1});
  ASSERT_TRUE(At(mesh, {9, 6.5f}));
}

TEST_F(MeshTest, FlipXMirrorsThePictureAboutThePivot) {
  auto* r = GameObject::Create("car")->AddComponent<SpriteRenderer>();
  r->SetSprite(crate);
  r->SetFlipX(true);
  r->BuildMesh(mesh, view);
  // Unflipped the rect is [-0.5, 1.5]; mirrored about x = 0 it is [-1.5, 0.5]
  // and the picture's left edge is now on the right.
  const DrawVertex* right = At(mesh, {0.5f, 0});
  const DrawVertex* left = At(mesh, {-1.5f, 1});
  ASSERT_TRUE(right && left);
  ExpectNear(right->uv, {0.5f, 1});
  ExpectNear(left->uv, {1, 0});

  mesh.Clear();
  r->SetFlipX(false);
  r->SetFlipY(true);
  r->BuildMesh(mesh, view);
  const DrawVertex* top = At(mesh, {-0.5f, 0});
  ASSERT_TRUE(top);
  ExpectNear(top->uv, {0.5f, 1});
  ASSERT_TRUE(At(mesh, {-0.5f, -1}));
}

TEST_F(MeshTest, ASlicedSpriteKeepsItsCornersAtTheirSize) {
  // 30x30 pixels at 10 per unit with 10-pixel borders: corners of 1 unit.
  auto panelTex = Texture2D::Create(30, 30);
  auto panel = Sprite::Create(panelTex, {0, 0}, 10, SpriteBorder{10, 10, 10, 10});
  auto* r = GameObject::Create("panel")->AddComponent<SpriteRenderer>();
  r->SetSprite(panel);
  r->SetDrawMode(SpriteDrawMode::Sliced);
  r->SetSize({8, 4});
  r->BuildMesh(mesh, view);
  ASSERT_EQ(mesh.vertices.size(), 16u);
  ASSERT_EQ(mesh.indices.size(), 54u);
  EXPECT_NEAR(MeshArea(mesh), 32.0, 1e-4);
  // The inner corner of the bottom-left border piece, one unit in, shows the
  // texture one border (a third) in.
  const DrawVertex* inner = At(mesh, {1, 1});
  const DrawVertex* innerTopRight = At(mesh, {7, 3});
  ASSERT_TRUE(inner && innerTopRight);
  ExpectNear(inner->uv, {1.0f / 3, 2.0f / 3});
  ExpectNear(innerTopRight->uv, {2.0f / 3, 1.0f / 3});

  // Smaller than its borders: they shrink evenly, nothing folds over.
  mesh.Clear();
  r->SetSize({1, 1});
  r->BuildMesh(mesh, view);
  EXPECT_NEAR(MeshArea(mesh), 1.0, 1e-4);
  ASSERT_TRUE(At(mesh, {0.5f, 0.5f}));
}

TEST_F(MeshTest, AShapeIsTriangulatedOnceAndTransformedPerFrame) {
  auto* go = GameObject::Create("hill");
  go->transform().SetPosition({100, 0});
  auto* shape = go->AddComponent<ShapeRenderer>();
  // A hill with a dip, closed to a baseline: concave.
  ASSERT_TRUE(shape->SetPoints({{0, 0}, {0, 2}, {1, 3}, {2, 1}, {3, 3}, {4, 2}, {4, 0}}));
  const std::vector<int> tris = shape->triangles();
  shape->SetColor({0.5f, 1, 1, 1});
  shape->SetVertexColors(std::vector<Color>(7, Color{1, 0.5f, 1, 1}));
  shape->BuildMesh(mesh, view);
  EXPECT_EQ(mesh.texture, nullptr);
  EXPECT_NEAR(MeshArea(mesh), std::abs(SignedArea(shape->points())), 1e-4);
  const DrawVertex* peak = At(mesh, {101, 3});
  ASSERT_TRUE(peak);
  EXPECT_EQ(peak->color, (Color{0.5f, 0.5f, 1, 1}));

  go->transform().SetPosition({0, 0});
  mesh.Clear();
  shape->BuildMesh(mesh, view);
  EXPECT_EQ(shape->triangles(), tris);
  ASSERT_TRUE(At(mesh, {1, 3}));

  LogCapture log;
  shape->SetVertexColors({Color::Black()});
  EXPECT_EQ(shape->vertexColors().size(), 7u) << "a wrong-sized list leaves the old colours";
  EXPECT_TRUE(log.ContainsText("vertex colours"));
}

TEST_F(MeshTest, TheAreaUnderALineIsCoveredByOneUprightQuadPerSegment) {
  auto* go = GameObject::Create("ground");
  auto* shape = go->AddComponent<ShapeRenderer>();
  const std::vector<Vector2> line{{0, 2}, {1, 3}, {2, 1}, {4, 2}};
  ASSERT_TRUE(shape->SetArea(line, -1));
  EXPECT_EQ(shape->triangles().size(), 3u * 6u);
  shape->BuildMesh(mesh, view);
  // Trapezoids over the baseline y = -1: (3+4)/2*1 + (4+2)/2*1 + (2+3)/2*2.
  EXPECT_NEAR(MeshArea(mesh), 3.5f + 3.0f + 5.0f, 1e-4);
  // No triangle is wider than its own segment: no slivers across the level.
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    float lo = 1e9f, hi = -1e9f;
    for (size_t k = 0; k < 3; ++k) {
      const float x = mesh.vertices[static_cast<size_t>(mesh.indices[t + k])].position.x;
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
    EXPECT_LE(hi - lo, 2.0f + 1e-5f);
  }
  EXPECT_FALSE(shape->SetArea({{0, 0}}, -1));
  EXPECT_TRUE(shape->triangles().empty());
}

TEST_F(MeshTest, ATexturedStripRepeatsItsTextureInWholeQuads) {
  auto* strip = GameObject::Create("grass")->AddComponent<StripRenderer>();
  auto grass = Texture2D::Create(32, 16);
  strip->SetWidth(1);
  strip->SetTexture(grass, 3);
  strip->SetPoints({{0, 0}, {10, 0}});
  // 10 units in repeats of 3: 3 + 3 + 3 + 1.
  ASSERT_EQ(strip->quadCount(), 4u);
  strip->BuildMesh(mesh, view);
  EXPECT_EQ(mesh.texture, grass.get());
  for (const DrawVertex& v : mesh.vertices) {
    EXPECT_GE(v.uv.x, 0.0f);
    EXPECT_LE(v.uv.x, 1.0f);
  }
  const DrawVertex* firstEnd = At(mesh, {3, 0.5f});  // end of the first repeat, top row
  ASSERT_TRUE(firstEnd);
  ExpectNear(firstEnd->uv, {1, 0});
  ExpectNear(mesh.vertices[12].uv, {0, 0});
  ExpectNear(mesh.vertices[13].uv, {1.0f / 3, 0});
  EXPECT_NEAR(MeshArea(mesh), 10.0, 1e-4);

  // The default repeat keeps the texture's pixels square: 1 unit wide band,
  // 2:1 texture, a repeat every 2 units.
  strip->SetTexture(grass);
  EXPECT_FLOAT_EQ(strip->tileLength(), 2.0f);
  EXPECT_EQ(strip->quadCount(), 5u);
}

TEST_F(MeshTest, AStripKeepsItsWidthRoundBendsAndCanLieOnTopOfTheLine) {
  auto* strip = GameObject::Create("edge")->AddComponent<StripRenderer>();
  strip->SetWidth(0.4f);
  strip->SetOffset(0.2f);  // on top of the line
  strip->SetColor({0, 1, 0, 1});
  strip->SetPoints({{0, 0}, {2, 0}, {4, 2}});
  ASSERT_EQ(strip->quadCount(), 2u);
  strip->BuildMesh(mesh, view);
  EXPECT_EQ(mesh.texture, nullptr);
  ASSERT_TRUE(At(mesh, {0, 0}));
  ASSERT_TRUE(At(mesh, {0, 0.4f}));
  // At the bend the two quads share their mitred corners, so no gap opens.
  const float miter = 0.4f / std::cos(3.14159265f / 8);
  const Vector2 dir{-std::sin(3.14159265f / 8), std::cos(3.14159265f / 8)};
  const DrawVertex* bendTop = At(mesh, {2 + dir.x * miter, dir.y * miter});
  ASSERT_TRUE(bendTop);
  const auto count = std::count_if(mesh.vertices.begin(), mesh.vertices.end(), [&](const DrawVertex& v) {
    return std::abs(v.position.x - bendTop->position.x) < 1e-4f && std::abs(v.position.y - bendTop->position.y) < 1e-4f;
  });
  EXPECT_EQ(count, 2);
}

// A level started over sets the same long ground again, and its band and fill
// are taken from the ones built before; any change to what a mesh is made from
// must build it anew, never hand back the kept one.
std::vector<Vector2> Hills(float bump = 0) {
  std::vector<Vector2> line;
  for (int i = 0; i < 200; ++i)
    line.push_back({static_cast<float>(i) * 0.5f, std::sin(static_cast<float>(i) * 0.3f) + (i == 120 ? bump : 0)});
  return line;
}

std::vector<float> Flat(const DrawMesh& m) {
  std::vector<float> out;
  for (const DrawVertex& v : m.vertices) out.insert(out.end(), {v.position.x, v.position.y, v.uv.x, v.uv.y});
  out.insert(out.end(), m.indices.begin(), m.indices.end());
  return out;
}

TEST_F(MeshTest, ALongBandOrAreaSetAgainTheSameWayIsReusedAndAnyChangeBuildsItAnew) {
  auto grass = Texture2D::Create(32, 16), wide = Texture2D::Create(64, 16);
  struct Band {
    std::vector<Vector2> line = Hills();
    float width = 0.9f, offset = 0.1f, tile = 0;
    std::shared_ptr<Texture2D> texture;
  };
  auto strip = [&](const Band& b) {
    auto* s = GameObject::Create("band")->AddComponent<StripRenderer>();
    s->SetWidth(b.width);
    s->SetOffset(b.offset);
    s->SetTexture(b.texture, b.tile);
    s->SetPoints(b.line);
    return s;
  };
  auto meshOf = [&](const Drawable& d) {
    DrawMesh m;
    d.BuildMesh(m, view);
    return Flat(m);
  };
  Band first;
  first.texture = grass;
  const StripRenderer* before = strip(first);
  const StripRenderer* again = strip(first);
  EXPECT_EQ(again->revision(), before->revision()) << "the same band, kept from before";
  EXPECT_EQ(meshOf(*again), meshOf(*before));

  struct Case {
    const char* what;
    Band band;
  };
  Band moved = first, wider = first, shifted = first, tiled = first, otherTexture = first, plain = first;
  moved.line = Hills(0.25f);
  wider.width = 1.2f;
  shifted.offset = -0.1f;
  tiled.tile = 3;
  otherTexture.texture = wide;  // twice as wide: repeats twice as long
  plain.texture = nullptr;
  for (const Case& c : {Case{"one point moved", moved}, Case{"wider", wider}, Case{"offset", shifted},
                        Case{"tile length", tiled}, Case{"texture size", otherTexture}, Case{"no texture", plain}}) {
    SCOPED_TRACE(c.what);
    const StripRenderer* changed = strip(c.band);
    EXPECT_NE(changed->revision(), before->revision());
    EXPECT_NE(meshOf(*changed), meshOf(*before));
  }
  // Still there after others were built in between.
  EXPECT_EQ(meshOf(*strip(first)), meshOf(*before));

  auto area = [&](const std::vector<Vector2>& line, float bottom) {
    auto* s = GameObject::Create("fill")->AddComponent<ShapeRenderer>();
    s->SetArea(line, bottom);
    return s;
  };
  const ShapeRenderer* fill = area(Hills(), -60);
  EXPECT_EQ(&area(Hills(), -60)->points(), &fill->points()) << "the same area, kept from before";
  for (const auto& [line, bottom] : {std::pair{Hills(0.25f), -60.0f}, std::pair{Hills(), -50.0f}}) {
    const ShapeRenderer* changed = area(line, bottom);
    EXPECT_NE(&changed->points(), &fill->points());
    EXPECT_NE(meshOf(*changed), meshOf(*fill));
    EXPECT_NEAR(changed->points()[241].y, bottom, 1e-6f);
    EXPECT_NEAR(changed->points()[240].y, line[120].y, 1e-6f);
  }
  // A kept area drops vertex colours set on the renderer that had it before.
  auto* coloured = area(Hills(), -60);
  coloured->SetVertexColors(std::vector<Color>(coloured->points().size(), Color::Black()));
  EXPECT_TRUE(area(Hills(), -60)->vertexColors().empty());
}

TEST_F(MeshTest, AParallaxLayerFollowsTheCameraByItsFactorAndFillsTheView) {
  auto* go = GameObject::Create("far hills");
  go->transform().SetPosition({0, 1});
  auto* layer = go->AddComponent<ParallaxLayer>();
  layer->SetSprite(crate);  // 2 units wide
  layer->SetFactor({0.5f, 0});
  ExpectNear(layer->DrawnPosition({40, 3}), {20, 1});

  view = {{40, 3}, {33, -1, 47, 7}};
  layer->BuildMesh(mesh, view);
  ASSERT_FALSE(mesh.vertices.empty());
  float lo = 1e9f, hi = -1e9f;
  for (const DrawVertex& v : mesh.vertices) {
    lo = std::min(lo, v.position.x);
    hi = std::max(hi, v.position.x);
  }
  EXPECT_LE(lo, 33.0f);
  EXPECT_GE(hi, 47.0f);
  EXPECT_LE(mesh.vertices.size() / 4, 9u) << "no more copies than the view needs";
  // The copies line up with the layer's own placement: one starts at 19.5 + 2k.
  EXPECT_NEAR(std::fmod(lo - 19.5f + 200, 2.0f), 0.0f, 1e-3f);

  WorldRect bounds;
  ASSERT_TRUE(layer->Bounds(bounds, view));
  EXPECT_FLOAT_EQ(bounds.xMin, lo);
  EXPECT_FLOAT_EQ(bounds.xMax, hi);

  mesh.Clear();
  layer->SetRepeatX(false);
  layer->BuildMesh(mesh, view);
  EXPECT_EQ(mesh.vertices.size(), 4u);
}

}  // namespace
}  // namespace engine
