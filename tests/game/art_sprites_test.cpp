// The game's picture set: every sprite is real and shaped where it should be,
// world sprites carry their size in metres and their pivot where the physics
// puts the object, the set is repeatable to the byte, and bad requests are
// refused with a warning instead of a broken picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/art/game_art.h"
#include "game/content/content.h"
#include "platform/core/log.h"
#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"

namespace {

using engine::Sprite;
using engine::Vector2;

// x and y count from the corner of the sprite's own rectangle, so a sprite cut from a larger
// texture is still read in the right place. Row 0 is the top row.
uint8_t Alpha(const Sprite& s, int x, int y) {
  const engine::PixelRect r = s.rect();
  return s.texture()->GetPixel32(r.x + x, r.y + y).a;
}

// The sprite's alpha where world point (wx, wy), relative to its pivot, falls.
uint8_t AlphaAtLocal(const Sprite& s, Vector2 local) {
  // World y grows upwards while pixel rows count down, so y is measured from localMax and x from
  // localMin. With localMin (-1, -0.5), localMax (1, 0.5) and 100 pixels per unit, the point (0,
  // 0.25) falls on pixel (100, 25). Nothing is clamped here: the point must lie inside the
  // picture.
  const float px = (local.x - s.localMin().x) * s.pixelsPerUnit();
  const float py = (s.localMax().y - local.y) * s.pixelsPerUnit();
  return Alpha(s, static_cast<int>(px), static_cast<int>(py));
}

// Pixels with alpha 1 to 199, such as soft edges and shadows, are in neither count, so the two
// need not add up to the size of the picture.
struct AlphaCounts {
  size_t clear = 0, solid = 0;  // solid: at least 200 of 255
};

AlphaCounts Count(const Sprite& s) {
  AlphaCounts c;
  for (int y = 0; y < s.rect().height; ++y)
    for (int x = 0; x < s.rect().width; ++x) {
      const uint8_t a = Alpha(s, x, y);
      c.clear += a == 0;
      c.solid += a >= 200;
    }
  return c;
}

// Copies the whole texture and not just the sprite's rectangle. Being a copy, it stays valid when
// the sprite passed in was a temporary.
std::vector<uint8_t> Bytes(const Sprite& s) {
  const auto px = s.texture()->pixels();
  return {px.begin(), px.end()};
}

// FNV-1a of the pixels, to tell pictures apart in a set.
uint64_t Fingerprint(const Sprite& s) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : s.texture()->pixels()) h = (h ^ b) * 1099511628211ull;
  return h;
}

// Cleared before each test as well as after, so that no picture left in memory by something run
// earlier stands in for one the test wants painted. Sprites a test still holds live on after a
// clear.
class GameArtTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearGameArtCache(); }
  void TearDown() override { ClearGameArtCache(); }
};

TEST_F(GameArtTest, EverySpriteIsNamedNonEmptyAndShaped) {
  const auto all = AllGameArt(Content());
  std::set<std::string> names;
  for (const auto& s : all) {
    ASSERT_NE(s, nullptr);
    SCOPED_TRACE(s->name());
    EXPECT_TRUE(names.insert(s->name()).second) << "duplicate name";
    ASSERT_NE(s->texture(), nullptr);
    EXPECT_GT(s->rect().width, 0);
    EXPECT_GT(s->rect().height, 0);
    const AlphaCounts c = Count(*s);
    EXPECT_GT(c.solid, 0u);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the name begins with "sky_".
    if (s->name().rfind("sky_", 0) == 0) {
      EXPECT_EQ(c.clear, 0u);  // the sky fills the whole view
    } else {
      EXPECT_GT(c.clear, 0u);
    }
  }
  // Every vehicle, stage, coin, icon and the fixed pieces.
  const GameContent& content = Content();
  // A lower bound and not an exact count, so adding art does not break the test but losing a whole
  // group does.
  EXPECT_GE(all.size(),
            content.vehicles.size() * 3 + content.stages.size() * 5 + kCoinValues.size() + kUiIconCount + 20);
}

TEST_F(GameArtTest, TheSameRequestsPaintTheSameBytes) {
  const auto first = AllGameArt(Content());
  // Compares pointers, so it passes only if the very same sprite is handed out again. It also
  // relies on the list starting with the first vehicle's body.
  EXPECT_EQ(VehicleBodySprite(Content().vehicles.front()), first.front());  // cached
  ClearGameArtCache();
  const auto second = AllGameArt(Content());
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(first[i]->name());
    // The first list keeps its sprites alive across the clear, so a new texture cannot land on an
    // old one's address and a different pointer does mean a fresh painting.
    EXPECT_NE(first[i]->texture(), second[i]->texture());  // painted afresh
    EXPECT_EQ(first[i]->rect(), second[i]->rect());
    EXPECT_EQ(first[i]->pivot(), second[i]->pivot());
    EXPECT_EQ(Bytes(*first[i]), Bytes(*second[i]));
  }
}

TEST_F(GameArtTest, VehicleBodiesMatchTheirGeometryAndPivotOnTheBodyOrigin) {
  ASSERT_FALSE(Content().vehicles.empty());
  std::set<uint64_t> looks;
  for (const VehicleDef& v : Content().vehicles) {
    SCOPED_TRACE(v.name);
    const auto body = VehicleBodySprite(v);
    // Heights are taken from the body origin, the middle of the chassis. A chassis 0.5 high with a
    // cabin of 1 and a bed wall of 0.4 reaches 0.25 + 1 = 1.25. The tolerance is one and a half
    // pixels, as a picture can only be a whole number of pixels wide and high.
    const float top = v.chassisHeight / 2 + std::max(v.cabinHeight, v.bedWall);
    const float tol = 1.5f / kWorldArtPixelsPerMetre;
    EXPECT_FLOAT_EQ(body->pixelsPerUnit(), kWorldArtPixelsPerMetre);
    EXPECT_NEAR(body->size().x, v.chassisLength + 2 * kVehicleArtMargin, tol);
    EXPECT_NEAR(body->size().y, top + v.chassisHeight / 2 + 2 * kVehicleArtMargin, tol);
    // The right size alone would not show a misplaced pivot; the edges do. The origin is not the
    // middle of the picture, because the cabin and bed wall reach up from the chassis and nothing
    // matches them below.
    EXPECT_NEAR(body->localMin().x, -v.chassisLength / 2 - kVehicleArtMargin, tol);
    EXPECT_NEAR(body->localMin().y, -v.chassisHeight / 2 - kVehicleArtMargin, tol);
    EXPECT_NEAR(body->localMax().y, top + kVehicleArtMargin, tol);

    const VehicleBodyShapes shapes = BodyShapesOf(v);
    auto centre = [](Vector2 a, Vector2 b) { return Vector2{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    // Solid where the boxes are...
    EXPECT_EQ(AlphaAtLocal(*body, {0, 0}), 255);
    EXPECT_EQ(AlphaAtLocal(*body, centre(shapes.cabinMin, shapes.cabinMax) + Vector2{0, -0.1f}), 255);
    EXPECT_EQ(AlphaAtLocal(*body, centre(shapes.tailgateMin, shapes.tailgateMax)), 255);
    // ...and clear over the bed, where the crates ride, and beyond the boxes.
    const float bedX = (shapes.tailgateMax.x + shapes.cabinMin.x) / 2;
    // Halfway between the inner side of the tailgate and the back of the cabin, 0.1 m above the
    // bed wall. On a chassis 0.5 high with a wall of 0.4 that is y = 0.25 + 0.4 + 0.1 = 0.75.
    EXPECT_EQ(AlphaAtLocal(*body, {bedX, shapes.chassisMax.y + v.bedWall + 0.1f}), 0);
    // This point and the next lie in the empty margin around the boxes, so their offsets of 0.2
    // and 0.22 must stay below kVehicleArtMargin; otherwise they would be read outside the
    // picture.
    EXPECT_EQ(AlphaAtLocal(*body, {0, shapes.chassisMin.y - 0.2f}), 0);
    EXPECT_EQ(AlphaAtLocal(*body, {shapes.chassisMax.x + 0.22f, shapes.cabinMax.y}), 0);
    // The nose's bevel is cut away like the collider's.
    EXPECT_EQ(AlphaAtLocal(*body, {shapes.chassisMax.x - 0.03f, shapes.chassisMin.y + 0.03f}), 0);
    EXPECT_TRUE(looks.insert(Fingerprint(*body)).second);

    const auto wheel = WheelSprite(v);
    // Both sides follow the front radius: a vehicle has one wheel picture, and the back radius has
    // no part in it.
    EXPECT_NEAR(wheel->size().x, 2 * v.front.radius, tol);
    EXPECT_NEAR(wheel->size().y, 2 * v.front.radius, tol);
    EXPECT_EQ(wheel->pivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(AlphaAtLocal(*wheel, {0, 0}), 255);
    EXPECT_EQ(Alpha(*wheel, 0, 0), 0);
    // The rim is not round-symmetric, so a turn shows: the picture differs from its mirror.
    const int n = wheel->rect().width;
    // Pixel (x, y) is held against (y, x), the mirror image across the diagonal. A differing pair
    // counts twice and the diagonal itself never, so a count above n means more than n / 2 pairs
    // differ.
    int differ = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        differ += wheel->texture()->GetPixel32(x, y) != wheel->texture()->GetPixel32(y, x) ? 1 : 0;
    EXPECT_GT(differ, n);
  }
}

TEST(BodyShapes, CabinAtTheFrontTailgateAtTheBackBothOnTheChassis) {
  VehicleDef v;
  v.chassisLength = 4;
  v.chassisHeight = 0.5f;
  v.cabinLength = 1.2f;
  v.cabinHeight = 1;
  v.bedWall = 0.4f;
  const VehicleBodyShapes s = BodyShapesOf(v);
  EXPECT_EQ(s.chassisMin, (Vector2{-2, -0.25f}));
  EXPECT_EQ(s.chassisMax, (Vector2{2, 0.25f}));
  // The cabin ends flush with the front at 2 and begins at 2 - 1.2 = 0.8; it stands on the chassis
  // top, from 0.25 to 0.25 + 1. The tailgate starts at the back end, -2, and rises to 0.25 + 0.4 =
  // 0.65.
  EXPECT_FLOAT_EQ(s.cabinMin.x, 0.8f);
  EXPECT_FLOAT_EQ(s.cabinMax.x, 2);
  EXPECT_FLOAT_EQ(s.cabinMin.y, 0.25f);
  EXPECT_FLOAT_EQ(s.cabinMax.y, 1.25f);
  EXPECT_FLOAT_EQ(s.tailgateMin.x, -2);
  EXPECT_FLOAT_EQ(s.tailgateMax.x, -2 + kTailgateThickness);
  EXPECT_FLOAT_EQ(s.tailgateMax.y, 0.65f);
  EXPECT_FLOAT_EQ(s.noseBevel, kChassisNoseBevel);
  // The bevel is held to half the chassis height, here 0.2 / 2 = 0.1, while the 0.5 slab above
  // gets the full constant.
  v.chassisHeight = 0.2f;  // a thin slab keeps half its height
  EXPECT_FLOAT_EQ(BodyShapesOf(v).noseBevel, 0.1f);
}

TEST_F(GameArtTest, BrokenVehicleNumbersStillGiveAPicture) {
  VehicleDef v;
  v.style = "hovercraft";  // unknown: drawn as the truck
  // NaN makes every ordered comparison false, so a check that only asks "too small?" or "too
  // large?" lets it through. The negative height and the huge radius try the two ends of the
  // range.
  v.chassisLength = std::nanf("");
  v.cabinHeight = -3;
  v.front.radius = 1e9f;
  const auto body = VehicleBodySprite(v);
  ASSERT_NE(body, nullptr);
  EXPECT_GT(Count(*body).solid, 0u);
  EXPECT_GT(Count(*WheelSprite(v)).solid, 0u);
}

// A picture is found again by the numbers it was painted from: any of them
// changed gives another picture, and changed back the one in memory.
TEST_F(GameArtTest, AChangedDefinitionGetsItsOwnPictureAndTheSameOneItsPictureAgain) {
  const VehicleDef base;
  // One changed number and whether it shows on the wheel too: wheelToo is set for the style, the
  // front radius and the body colour. The body and the icon must change in every case.
  struct VehicleChange {
    const char* what;
    void (*change)(VehicleDef&);
    bool wheelToo;
  };
  const VehicleChange vehicleChanges[] = {
      {"style", [](VehicleDef& d) { d.style = "van"; }, true},
      {"chassis length", [](VehicleDef& d) { d.chassisLength += 0.5f; }, false},
      {"chassis height", [](VehicleDef& d) { d.chassisHeight += 0.1f; }, false},
      {"cabin length", [](VehicleDef& d) { d.cabinLength -= 0.2f; }, false},
      {"cabin height", [](VehicleDef& d) { d.cabinHeight += 0.2f; }, false},
      {"bed wall", [](VehicleDef& d) { d.bedWall += 0.1f; }, false},
      {"front wheel x", [](VehicleDef& d) { d.front.x += 0.2f; }, false},
      {"front wheel y", [](VehicleDef& d) { d.front.y -= 0.1f; }, false},
      {"front wheel radius", [](VehicleDef& d) { d.front.radius += 0.1f; }, true},
      {"back wheel x", [](VehicleDef& d) { d.back.x -= 0.2f; }, false},
      {"back wheel y", [](VehicleDef& d) { d.back.y -= 0.1f; }, false},
      {"back wheel radius", [](VehicleDef& d) { d.back.radius += 0.1f; }, false},
      {"body red", [](VehicleDef& d) { d.bodyColor.r = 0.1f; }, true},
      {"body green", [](VehicleDef& d) { d.bodyColor.g = 0.9f; }, true},
      {"body blue", [](VehicleDef& d) { d.bodyColor.b = 0.9f; }, true},
      {"cabin red", [](VehicleDef& d) { d.cabinColor.r = 0.1f; }, false},
      {"cabin green", [](VehicleDef& d) { d.cabinColor.g = 0.1f; }, false},
      {"cabin blue", [](VehicleDef& d) { d.cabinColor.b = 0.1f; }, false},
  };
  const auto body = VehicleBodySprite(base), wheel = WheelSprite(base), icon = VehicleIconSprite(base);
  for (const VehicleChange& c : vehicleChanges) {
    SCOPED_TRACE(c.what);
    // Starts from the base each time, so exactly one thing differs and a failure names the number
    // missing from the lookup.
    VehicleDef d = base;
    c.change(d);
    EXPECT_NE(VehicleBodySprite(d), body);
    EXPECT_NE(VehicleIconSprite(d), icon);
    // Works in both directions: a wheel that should change must, and one painted anew for a number
    // it does not show fails as well.
    EXPECT_EQ(WheelSprite(d) != wheel, c.wheelToo);
    EXPECT_EQ(VehicleBodySprite(base), body);
    EXPECT_EQ(WheelSprite(base), wheel);
  }
  // The lookup must leave these numbers out, or tuning how a vehicle drives would paint the same
  // picture twice.
  VehicleDef driven = base;  // what a picture does not show
  driven.speedCar *= 2;
  driven.boxSize = 0.4f;
  EXPECT_EQ(VehicleBodySprite(driven), body);

  const StageDef stage;
  using ThemeColor = engine::Color StageTheme::*;
  const auto sky = SkySprite(stage), hills = HillsSprite(stage, 1);
  for (ThemeColor color :
       {&StageTheme::skyTop, &StageTheme::skyBottom, &StageTheme::ground, &StageTheme::surface, &StageTheme::hills})
    for (float engine::Color::*channel : {&engine::Color::r, &engine::Color::g, &engine::Color::b}) {
      // Halving and adding 0.01 keeps a channel between 0 and 1 and moves it off any value but
      // 0.02: 0.6 becomes 0.31, and 0 becomes 0.01. Every colour of the theme counts for both
      // pictures, even the ground's for the sky.
      StageDef s = stage;
      (s.theme.*color).*channel = 0.5f * (s.theme.*color).*channel + 0.01f;
      EXPECT_NE(SkySprite(s), sky);
      EXPECT_NE(HillsSprite(s, 1), hills);
      EXPECT_EQ(SkySprite(stage), sky);
    }
  StageDef renamed = stage;
  // The name is part of the lookup as well, since words in it can decide the surface style
  // whatever the colours say.
  renamed.name = "Desert";
  EXPECT_NE(SkySprite(renamed), sky);
  EXPECT_EQ(CrateSprite(0.5f), CrateSprite(0.5f));
  EXPECT_NE(CrateSprite(0.5f), CrateSprite(0.55f));
}

TEST_F(GameArtTest, CratesTakeTheirSizeInMetres) {
  for (float size : {0.5f, 0.35f, 1.0f}) {
    const auto crate = CrateSprite(size);
    EXPECT_NEAR(crate->size().x, size, 0.5f / kPickupArtPixelsPerMetre);
    EXPECT_NEAR(crate->size().y, size, 0.5f / kPickupArtPixelsPerMetre);
    EXPECT_EQ(AlphaAtLocal(*crate, {0, 0}), 255);
    EXPECT_EQ(Alpha(*crate, 0, 0), 0);  // rounded corner
  }
  // Must be in place before the bad call to catch its warning. A size that is not positive gives a
  // crate of 0.5 m, not a null sprite.
  engine::LogCapture log;
  const auto fallback = CrateSprite(-1);
  EXPECT_TRUE(log.ContainsText("CrateSprite"));
  EXPECT_NEAR(fallback->size().x, 0.5f, 0.01f);
}

TEST_F(GameArtTest, CoinsAreRoundDistinctAndNamedByValue) {
  std::set<uint64_t> looks;
  for (int value : kCoinValues) {
    SCOPED_TRACE(value);
    const auto coin = CoinSprite(value);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(PickupSprite("Koin" + std::to_string(value)), coin);
    const int w = coin->rect().width, h = coin->rect().height;
    EXPECT_EQ(w, h);
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) EXPECT_EQ(Alpha(*coin, x, y), 0);
    EXPECT_EQ(Alpha(*coin, w / 2, h / 2), 255);
    EXPECT_EQ(Alpha(*coin, w / 2, 2), 255);  // round, not a diamond: the edge midpoints are inside
    EXPECT_TRUE(looks.insert(Fingerprint(*coin)).second);
  }
  EXPECT_GT(CoinSprite(100)->size().x, CoinSprite(1)->size().x);
  EXPECT_NEAR(CoinSprite(1)->size().x, 0.6f, 0.01f);
}

TEST_F(GameArtTest, UnknownCoinsAndTagsAreRefusedWithAWarning) {
  // Tags must match whole and in the right case. "Koin25x" is there because a number parser that
  // stops at the first non-digit would take it for 25. Each tag has its own log capture, so an
  // earlier warning cannot pass for a later one.
  for (const char* tag : {"Koin7", "Koin", "Koin25x", "koin25", "Gem", ""}) {
    engine::LogCapture log;
    EXPECT_EQ(PickupSprite(tag), nullptr) << tag;
    EXPECT_TRUE(log.ContainsText("PickupSprite")) << tag;
  }
  engine::LogCapture log;
  EXPECT_EQ(CoinSprite(2), nullptr);
  EXPECT_TRUE(log.ContainsText("CoinSprite"));
  EXPECT_EQ(PickupSprite("Berlian"), GemSprite());
  EXPECT_EQ(PickupSprite("Fuel"), FuelCanSprite());
}

TEST_F(GameArtTest, PickupsAndTheFinishHaveWorldSizesAndPivots) {
  EXPECT_NEAR(GemSprite()->size().x, 0.6f, 0.01f);
  EXPECT_NEAR(FuelCanSprite()->size().x, 0.55f, 0.01f);
  EXPECT_NEAR(FuelCanSprite()->size().y, 0.7f, 0.01f);
  // The flag and the posts stand on their pivot.
  for (const auto& s : {FinishFlagSprite(), FinishPostSprite()}) {
    SCOPED_TRACE(s->name());
    EXPECT_FLOAT_EQ(s->pivot().y, 0);
    EXPECT_GT(s->size().y, 3.0f);
    EXPECT_EQ(AlphaAtLocal(*s, {0, 0.5f}), 255);  // the pole is at the pivot
  }
  EXPECT_NEAR(FinishBannerSprite()->size().x, 3.0f, 0.01f);
}

TEST_F(GameArtTest, PanelsButtonsAndBarsAreNineSliced) {
  std::vector<std::shared_ptr<Sprite>> sliced{PanelSprite(), FuelGaugeFrameSprite(), BarFillSprite(), BarTrackSprite(),
                                              ProgressFillSprite()};
  for (ButtonLook look : {ButtonLook::Green, ButtonLook::Blue, ButtonLook::Orange, ButtonLook::Red, ButtonLook::Grey})
    sliced.push_back(ButtonSprite(look));
  for (const auto& s : sliced) {
    SCOPED_TRACE(s->name());
    // Nine-slicing keeps the corners at their size and stretches the rest, so each border must be
    // above zero and opposite borders must not meet. A picture 64 wide with borders of 32 and 32
    // would have no middle left and fails.
    const engine::SpriteBorder b = s->border();
    EXPECT_GT(b.left, 0);
    EXPECT_GT(b.right, 0);
    EXPECT_GT(b.top, 0);
    EXPECT_GT(b.bottom, 0);
    // A middle is left to stretch on both axes.
    EXPECT_LT(b.left + b.right, static_cast<float>(s->rect().width));
    EXPECT_LT(b.top + b.bottom, static_cast<float>(s->rect().height));
    EXPECT_EQ(Alpha(*s, 0, 0), 0);  // rounded corners
  }
  EXPECT_NE(Bytes(*ButtonSprite(ButtonLook::Green)), Bytes(*ButtonSprite(ButtonLook::Red)));
}

TEST_F(GameArtTest, TheNeedlePointsUpFromItsHub) {
  const auto needle = GaugeNeedleSprite();
  const int w = needle->rect().width, h = needle->rect().height;
  EXPECT_EQ(AlphaAtLocal(*needle, {0, 0}), 255);  // the hub is at the pivot
  // The height stands for "nothing found yet" and ends the search at the first row with a pixel
  // over 128. Were there none, the distance below would come out at zero or less and the test
  // would fail.
  int topmost = h;
  for (int y = 0; y < h && topmost == h; ++y)
    for (int x = 0; x < w; ++x)
      if (Alpha(*needle, x, y) > 128) topmost = y;
  // The pivot is a fraction counted up from the bottom, rows count down from the top. A pivot of
  // 0.1 in a picture 200 high is row 180, and the tip must then be above row 30.
  const float pivotRow = (1 - needle->pivot().y) * static_cast<float>(h);
  EXPECT_GT(pivotRow - static_cast<float>(topmost), 0.75f * static_cast<float>(h));
  EXPECT_NE(Bytes(*GaugeFaceSprite(GaugeKind::Speed)), Bytes(*GaugeFaceSprite(GaugeKind::Rpm)));
}

TEST_F(GameArtTest, IconsAreAllDifferent) {
  std::set<uint64_t> looks;
  // Casting a running number to the enum needs its values to go from 0 to kUiIconCount - 1 without
  // gaps.
  for (int i = 0; i < kUiIconCount; ++i) {
    const auto icon = IconSprite(static_cast<UiIcon>(i));
    EXPECT_EQ(icon->rect().width, 128);
    EXPECT_TRUE(looks.insert(Fingerprint(*icon)).second) << i;
  }
}

// Compares the alpha of a strip's first and last columns: where the picture
// wraps around they must continue each other.
double EdgeMismatch(const engine::Texture2D& t) {
  // The mean difference per row, in alpha steps of 0 to 255; colours are not compared. The first
  // and last columns are neighbours and not the same column, so a sloping outline differs a little
  // even when it joins well, hence limits above zero.
  double diff = 0;
  for (int y = 0; y < t.height(); ++y)
    diff += std::abs(static_cast<int>(t.GetPixel32(0, y).a) - static_cast<int>(t.GetPixel32(t.width() - 1, y).a));
  return diff / t.height();
}

TEST_F(GameArtTest, HillsAndSurfacesRepeatSeamlessly) {
  for (const StageDef& stage : Content().stages) {
    SCOPED_TRACE(stage.name);
    for (int layer : {0, 1}) {
      const auto hills = HillsSprite(stage, layer);
      EXPECT_EQ(hills->pivot(), (Vector2{0.5f, 0}));
      EXPECT_NEAR(hills->size().x, 20, 0.01f);
      EXPECT_LT(EdgeMismatch(*hills->texture()), 6.0);
      EXPECT_EQ(Alpha(*hills, hills->rect().width / 2, hills->rect().height - 1), 255);  // solid at the foot
      EXPECT_EQ(Alpha(*hills, hills->rect().width / 2, 0), 0);
    }
    const auto surface = SurfaceTexture(stage);
    EXPECT_EQ(surface, SurfaceTexture(stage));
    EXPECT_LT(EdgeMismatch(*surface), 12.0);
    EXPECT_EQ(surface->GetPixel32(surface->width() / 2, surface->height() - 1).a, 255);
    const auto icon = StageIconSprite(stage);
    EXPECT_EQ(Alpha(*icon, 0, 0), 0);
    EXPECT_EQ(Alpha(*icon, icon->rect().width / 2, icon->rect().height / 2), 255);
  }
  EXPECT_NE(Bytes(*HillsSprite(Content().stages.front(), 0)), Bytes(*HillsSprite(Content().stages.front(), 1)));
  // Numbers out of range still give a picture: layer 7 gets that of layer 1, and clouds wrap
  // around at both ends. The -1 case matters because % keeps the sign in C++, so -1 % n alone
  // would be a negative index.
  EXPECT_EQ(HillsSprite(Content().stages.front(), 7), HillsSprite(Content().stages.front(), 1));
  EXPECT_EQ(CloudSprite(kCloudVariants), CloudSprite(0));
  EXPECT_EQ(CloudSprite(-1), CloudSprite(kCloudVariants - 1));
}

TEST(SurfaceStyle, FromTheNameElseFromTheSurfaceColour) {
  struct Case {
    const char* name;
    engine::Color surface;
    SurfaceStyle want;
  };
  // The first five share one green, so only a word in the name, in any case and anywhere in it,
  // can make them sand or snow. The "Stage" names hold no such word and fall back on the colour:
  // near white is snow, pale yellow sand, green grass.
  const Case cases[] = {
      {"Meadow", engine::Color::Rgb(92, 170, 70), SurfaceStyle::Grass},
      {"Desert", engine::Color::Rgb(92, 170, 70), SurfaceStyle::Sand},
      {"Red Dunes", engine::Color::Rgb(92, 170, 70), SurfaceStyle::Sand},
      {"SNOW", engine::Color::Rgb(92, 170, 70), SurfaceStyle::Snow},
      {"Ice Lake", engine::Color::Rgb(92, 170, 70), SurfaceStyle::Snow},
      {"Stage 4", engine::Color::Rgb(244, 248, 252), SurfaceStyle::Snow},
      {"Stage 5", engine::Color::Rgb(232, 193, 112), SurfaceStyle::Sand},
      {"Stage 6", engine::Color::Rgb(60, 140, 60), SurfaceStyle::Grass},
  };
  for (const Case& c : cases) {
    StageDef s;
    s.name = c.name;
    s.theme.surface = c.surface;
    EXPECT_EQ(SurfaceStyleOf(s), c.want) << c.name;
  }
}

}  // namespace
