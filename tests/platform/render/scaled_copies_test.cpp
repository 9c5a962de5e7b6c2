// The software frame's shortcuts must not change what is drawn: pictures
// drawn from copies at their drawn size, and flat meshes filled as bands.
// A copy that outlives the pixels it was made from is a stale picture on
// screen, so the cache is checked for when it remakes one and when not.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/backend/geometry_batch.h"
#include "platform/render/backend/texture_cache.h"
#include "platform/render/draw_mesh.h"
#include "platform/render/texture2d.h"

namespace {

using namespace engine;

// A software renderer on a surface of the window's format.
class SoftwareTarget : public ::testing::Test {
 protected:
  static constexpr int kW = 64, kH = 48;
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(surface, nullptr);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
  }
  void TearDown() override {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  void Clear() {
    SDL_SetRenderDrawColor(renderer, 10, 20, 30, 255);
    SDL_RenderClear(renderer);
  }
  std::vector<uint32_t> Pixels() {
    SDL_RenderFlush(renderer);
    std::vector<uint32_t> px(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        px[static_cast<size_t>(y) * kW + x] =
            static_cast<const uint32_t*>(surface->pixels)[static_cast<size_t>(y) * (surface->pitch / 4) + x] & 0xffffff;
    return px;
  }
  uint32_t At(int x, int y) { return Pixels()[static_cast<size_t>(y) * kW + x]; }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

// Mesh positions are pixels here (the batch gets the identity map).
void AddRect(DrawMesh& m, float x0, float y0, float x1, float y1, Color c, Vector2 uv0 = {0, 0}, Vector2 uv1 = {1, 1}) {
  const int a = m.AddVertex({x0, y0}, c, uv0);
  m.AddVertex({x1, y0}, c, {uv1.x, uv0.y});
  m.AddVertex({x1, y1}, c, uv1);
  m.AddVertex({x0, y1}, c, {uv0.x, uv1.y});
  m.AddQuad(a, a + 1, a + 2, a + 3);
}

// Four texels of different colours, the top right one half transparent.
std::shared_ptr<Texture2D> Checker() {
  auto tex = Texture2D::Create(2, 2);
  tex->SetPixel32(0, 0, {255, 0, 0, 255});
  tex->SetPixel32(1, 0, {0, 255, 0, 128});
  tex->SetPixel32(0, 1, {0, 0, 255, 255});
  tex->SetPixel32(1, 1, {255, 255, 255, 255});
  tex->Apply();
  return tex;
}

using ScaledCopies = SoftwareTarget;
constexpr SDL_Color kWhite{255, 255, 255, 255};

TEST_F(ScaledCopies, MadeOnTheSecondFrameAskedThenReusedAndRemadeWithTheTexture) {
  TextureCache cache(renderer);
  auto tex = Checker();
  const SDL_Rect all{0, 0, 2, 2};
  auto frame = [&](int w, int h) {
    EXPECT_NE(cache.Get(*tex), nullptr);
    SDL_Texture* t = cache.Scaled(*tex, all, w, h, kWhite);
    cache.EndFrame();
    return t;
  };
  EXPECT_EQ(frame(20, 10), nullptr) << "a size seen once may be a passing one";
  SDL_Texture* made = frame(20, 10);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(frame(20, 10), made);
  EXPECT_EQ(cache.scaledMade(), 1u) << "an unchanged texture at an unchanged size is not remade";
  int w = 0, h = 0;
  SDL_QueryTexture(made, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 10);

  // New pixels: the old copy must go, and the next one shows them.
  tex->SetPixel32(0, 0, {0, 0, 0, 255});
  tex->Apply();
  EXPECT_EQ(frame(20, 10), nullptr);
  SDL_Texture* remade = frame(20, 10);
  ASSERT_NE(remade, nullptr);
  EXPECT_EQ(cache.scaledMade(), 2u);
  Clear();
  SDL_RenderCopy(renderer, remade, nullptr, nullptr);
  EXPECT_EQ(At(2, 2), 0x000000u) << "the copy shows the texture's new pixels";

  // Another size is another copy; a size asked every other frame (a pulsing
  // button) never is.
  EXPECT_EQ(frame(30, 10), nullptr);
  EXPECT_NE(frame(30, 10), nullptr);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(frame(i % 2 ? 40 : 41, 12), nullptr);
  EXPECT_EQ(cache.scaledMade(), 3u);
}

TEST_F(ScaledCopies, RefusesTexelsOutsideTheTextureAndTexturesNotUploaded) {
  TextureCache cache(renderer);
  auto tex = Checker();
  auto other = Checker();
  const SDL_Rect bad[] = {{-1, 0, 2, 2}, {0, 0, 3, 2}, {1, 1, 2, 1}, {0, 0, 0, 2}, {0, 2, 2, 1}};
  for (int f = 0; f < 3; ++f) {
    cache.Get(*tex);
    for (const SDL_Rect& r : bad) EXPECT_EQ(cache.Scaled(*tex, r, 10, 10, kWhite), nullptr) << r.x << "," << r.y;
    EXPECT_EQ(cache.Scaled(*tex, {0, 0, 2, 2}, 0, 10, kWhite), nullptr);
    EXPECT_EQ(cache.Scaled(*other, {0, 0, 2, 2}, 10, 10, kWhite), nullptr) << "never uploaded";
    cache.EndFrame();
  }
  EXPECT_EQ(cache.scaledMade(), 0u);
}

// The same meshes drawn with and without the copies, frame after frame,
// land on the same pixels (to the blender's rounding): whole texels scaled by whole factors, a faded
// quad, tinted ones, a flipped one (not upright in texture space: drawn as before), and a
// part of the texture.
TEST_F(ScaledCopies, DrawTheSamePixelsAsScalingEveryFrame) {
  TextureCache cache(renderer);
  auto tex = Checker();
  DrawMesh mesh;
  mesh.texture = tex.get();
  AddRect(mesh, 2, 2, 22, 22, Color::White());
  AddRect(mesh, 24, 2, 36, 14, {1, 1, 1, 0.5f});
  AddRect(mesh, 40, 2, 60, 22, Color::White(), {1, 0}, {0, 1});
  AddRect(mesh, 2, 26, 14, 44, Color::White(), {0.5f, 0}, {1, 1});
  AddRect(mesh, -8, 30, 20, 46, Color::White());            // past the left edge
  AddRect(mesh, 24, 16, 38, 30, {0.2f, 0.6f, 0.9f, 1});     // tinted
  AddRect(mesh, 40, 26, 60, 46, {0.9f, 0.3f, 0.5f, 0.6f});  // tinted and faded
  auto draw = [&](bool copies) {
    GeometryBatch batch;
    if (copies) batch.UseScaledCopies(&cache);
    std::vector<uint32_t> last;
    for (int f = 0; f < 3; ++f) {
      Clear();
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      EXPECT_TRUE(batch.Draw(renderer, cache.Get(*tex), mesh, Affine2D{}));
      last = Pixels();
      cache.EndFrame();
    }
    return last;
  };
  const auto plain = draw(false);
  const auto copied = draw(true);
  EXPECT_GE(cache.scaledMade(), 4u);
  // SDL's scaling and straight blenders round a half-transparent texel
  // apart by one step; nothing else may differ.
  size_t differ = 0;
  for (size_t i = 0; i < plain.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8) {
      const int a = static_cast<int>((plain[i] >> shift) & 255), b = static_cast<int>((copied[i] >> shift) & 255);
      differ += (a > b ? a - b : b - a) > 1;
    }
  EXPECT_EQ(differ, 0u);
}

using FlatBands = SoftwareTarget;

// One opaque colour in any order, or blended pieces that only touch: drawn as
// one mesh they cover exactly the pixels they cover drawn one by one.
TEST_F(FlatBands, MeshesCoverThePixelsOfTheirPiecesDrawnOneByOne) {
  struct Case {
    const char* name;
    Color color;
    std::vector<std::vector<Vector2>> quads;  // (a, b, c, d) around each quad
  };
  const Color ground = Color::Rgb(120, 80, 40);
  const Color glass{0.2f, 0.6f, 1.0f, 0.5f};
  std::vector<std::vector<Vector2>> hill;  // columns under a sloped top, down past the bottom edge
  for (int i = 0; i < 8; ++i) {
    const float x0 = -3.0f + 9.0f * static_cast<float>(i), x1 = x0 + 9;
    const float t0 = 10 + static_cast<float>((i * 7) % 13), t1 = 10 + static_cast<float>(((i + 1) * 7) % 13);
    hill.push_back({{x0, t0}, {x1, t1}, {x1, 90}, {x0, 90}});
  }
  const Case cases[] = {
      {"ground columns", ground, hill},
      {"overlapping rectangles",
       ground,
       {{{4, 4}, {30, 4}, {30, 20}, {4, 20}}, {{20, 10}, {50, 10}, {50, 40}, {20, 40}}}},
      {"sky cells side by side, blended",
       glass,
       {{{0, 5}, {17, 5}, {17, 30}, {0, 30}},
        {{17, 5}, {40, 5}, {40, 30}, {17, 30}},
        {{40, 5}, {64, 5}, {64, 30}, {40, 30}}}},
      {"blended overlap", glass, {{{4, 4}, {30, 4}, {30, 20}, {4, 20}}, {{20, 10}, {50, 10}, {50, 40}, {20, 40}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GeometryBatch batch;
    auto quadMesh = [&](const std::vector<Vector2>& q, DrawMesh& m) {
      const int a = m.AddVertex(q[0], c.color);
      for (int k = 1; k < 4; ++k) m.AddVertex(q[static_cast<size_t>(k)], c.color);
      m.AddQuad(a, a + 1, a + 2, a + 3);
    };
    Clear();
    for (const auto& q : c.quads) {
      DrawMesh one;
      quadMesh(q, one);
      batch.Draw(renderer, nullptr, one, Affine2D{});
    }
    const auto pieces = Pixels();
    Clear();
    DrawMesh all;
    for (const auto& q : c.quads) quadMesh(q, all);
    batch.Draw(renderer, nullptr, all, Affine2D{});
    const auto whole = Pixels();
    size_t differ = 0;
    for (size_t i = 0; i < whole.size(); ++i) differ += whole[i] != pieces[i];
    EXPECT_EQ(differ, 0u);
  }
}

}  // namespace
