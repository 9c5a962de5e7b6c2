// The software renderer draws a textured band from pieces made ahead. A piece
// kept after the band, its colour or its texture changed would show the old
// band, so each change must remake them, and nothing else may.
#include "platform/render/strip_renderer.h"
#include "platform/render/texture2d.h"
#include "tests/platform/render/backend_fixture.h"

namespace backendtest {
namespace {

using namespace engine;

class StripPieces : public HostFixture {
 protected:
  // A band across the whole view along y = 0 (the view is 10 units high,
  // about 17.8 wide at 320x180), its texture in one colour.
  void StartBand(Color32 fill) {
    OpenHost(320, 180);
    texture = Texture2D::Create(16, 4, fill);
    StartCanvasScene([&] {
      auto* go = GameObject::Create("Ground");
      strip = go->AddComponent<StripRenderer>();
      strip->SetPoints({{-12, 0}, {-4, 0.5f}, {4, -0.5f}, {12, 0}});
      strip->SetWidth(2);
      strip->SetTexture(texture);
    });
  }
  uint64_t Made() const { return host.renderStats().stripPiecesMade; }
  // The band's middle on screen, left and right of the centre.
  Rgb Band(const ImageRGBA& shot, int x) { return At(shot, x, 90); }

  std::shared_ptr<Texture2D> texture;
  StripRenderer* strip = nullptr;
};

TEST_F(StripPieces, AreMadeOnceAndRemadeWhenTheBandChanges) {
  StartBand({200, 40, 40, 255});
  Frames(2);  // the first frame at a scale draws the band as usual
  auto shot = Shot();
  const uint64_t first = Made();
  ASSERT_GT(first, 0u) << "the software renderer draws the band from pieces";
  EXPECT_TRUE(Near(Band(shot, 60), {200, 40, 40}));
  EXPECT_TRUE(Near(Band(shot, 260), {200, 40, 40}));
  Frames(5);
  EXPECT_EQ(Made(), first) << "an unchanged band is not redrawn";

  struct Change {
    const char* what;
    std::function<void()> apply;
    Rgb expect;
  };
  const Change changes[] = {
      {"new texture pixels",
       [&] {
         for (int y = 0; y < 4; ++y)
           for (int x = 0; x < 16; ++x) texture->SetPixel32(x, y, {40, 40, 200, 255});
         texture->Apply();
       },
       {40, 40, 200}},
      {"a colour",
       [&] {
         strip->SetColor({0.5f, 1, 0.5f, 1});
       },
       {20, 40, 100}},
      {"another texture",
       [&] {
         strip->SetTexture(Texture2D::Create(8, 4, {40, 200, 40, 255}));
       },
       {20, 200, 20}},
      {"a new shape, the band moved down out of the middle row",
       [&] {
         strip->SetPoints({{-12, 3}, {12, 3}});
       },
       Of(kBackground)},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const uint64_t before = Made();
    c.apply();
    shot = Shot();
    EXPECT_GT(Made(), before);
    EXPECT_TRUE(Near(Band(shot, 60), c.expect)) << Band(shot, 60);
    EXPECT_TRUE(Near(Band(shot, 260), c.expect)) << Band(shot, 260);
  }
}

// Moving the band's object moves its picture; pieces made for the old place
// must not be drawn at the new one.
TEST_F(StripPieces, FollowTheBandsTransform) {
  StartBand({200, 40, 40, 255});
  auto shot = Shot();
  EXPECT_TRUE(Near(Band(shot, 160), {200, 40, 40}));
  strip->transform().SetPosition({0, 3, 0});
  shot = Shot();
  EXPECT_TRUE(Near(Band(shot, 160), Of(kBackground))) << Band(shot, 160);
  EXPECT_TRUE(Near(At(shot, 160, 90 - 54), {200, 40, 40})) << "18 pixels a unit, 3 units up";
}

// A zoom changes the scale every frame; pieces made for each step would cost
// more than drawing the band. They are made once the scale holds.
TEST_F(StripPieces, WaitForAZoomToSettle) {
  StartBand({200, 40, 40, 255});
  Frames(2);
  const uint64_t still = Made();
  for (int i = 1; i <= 4; ++i) {
    Camera::main()->SetOrthographicSize(5.0f + 0.25f * static_cast<float>(i));
    Frames(1);
    EXPECT_EQ(Made(), still) << "step " << i;
  }
  Frames(2);
  EXPECT_GT(Made(), still);
  const auto shot = Shot();
  EXPECT_TRUE(Near(Band(shot, 160), {200, 40, 40})) << Band(shot, 160);
}

}  // namespace
}  // namespace backendtest
