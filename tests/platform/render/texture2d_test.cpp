// CPU-side textures: pixel access, the version the backend watches, and the
// PNG round trip through the image codec.
#include "platform/render/texture2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/data/image_codec.h"
#include "platform/render/sprite.h"

namespace engine {
namespace {

// Every pixel different, see-through ones included, so a flipped or shifted
// row shows up.
std::shared_ptr<Texture2D> Pattern(int w, int h) {
  // With few columns and rows no channel wraps: at 5 x 3 the largest is alpha, 200 + 4. Pixel (1,
  // 1) is {41, 60, 0, 201}, while (1, 2) has alpha 0 because 1 + 2 divides by 3.
  auto tex = Texture2D::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      tex->SetPixel32(x, y,
                      {static_cast<uint8_t>(x * 40 + y), static_cast<uint8_t>(y * 60), static_cast<uint8_t>(x ^ y),
                       static_cast<uint8_t>((x + y) % 3 == 0 ? 0 : 200 + x)});
  tex->Apply();
  return tex;
}

TEST(Texture2D, PngRoundTripKeepsEveryPixelAndRowOrder) {
  const auto tex = Pattern(5, 3);
  const std::vector<uint8_t> png = tex->EncodeToPNG();
  ASSERT_FALSE(png.empty());
  // The file is what the codec reads: the top row first.
  const auto image = DecodeImage(png);
  ASSERT_TRUE(image.has_value());
  // Only red is compared here: byte 0 belongs to the top-left pixel, and byte 4 * 5 * 2 + 4 = 44
  // to row 2, column 1. That second pixel has alpha 0 but red 42, so colour under full
  // transparency has to survive the encoder.
  EXPECT_EQ(image->pixels[0], tex->GetPixel32(0, 0).r);
  EXPECT_EQ(image->pixels[4 * 5 * 2 + 4], tex->GetPixel32(1, 2).r);

  // Starts at 1 x 1 so that the 5 x 3 size can come only from the loaded file.
  auto back = Texture2D::Create(1, 1);
  const uint64_t before = back->version();
  ASSERT_TRUE(back->LoadImage(png));
  EXPECT_EQ(back->width(), 5);
  EXPECT_EQ(back->height(), 3);
  EXPECT_GT(back->version(), before) << "a load must reach the backend without an Apply";
  EXPECT_TRUE(std::equal(back->pixels().begin(), back->pixels().end(), tex->pixels().begin(), tex->pixels().end()));
}

TEST(Texture2D, ABadImageLeavesTheTextureAsItWas) {
  auto tex = Pattern(2, 2);
  // Copied out before the loads, so the last comparison is against the old bytes and not the
  // texture with itself.
  const std::vector<uint8_t> pixels(tex->pixels().begin(), tex->pixels().end());
  const uint64_t version = tex->version();
  LogCapture log;
  // Begins with the first four bytes of the PNG signature and then goes wrong, so a look at those
  // alone would let it through.
  const std::vector<uint8_t> junk{0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(tex->LoadImage(junk));
  EXPECT_FALSE(tex->LoadImage({}));
  EXPECT_EQ(tex->width(), 2);
  EXPECT_EQ(tex->version(), version);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), tex->pixels().begin(), tex->pixels().end()));
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST(Texture2D, PixelWritesReachTheBackendOnlyOnApply) {
  auto tex = Texture2D::Create(4, 4, {255, 255, 255, 255});
  const uint64_t v0 = tex->version();
  tex->SetPixel(1, 2, {1, 0, 0, 0.5f});
  EXPECT_EQ(tex->version(), v0);
  tex->Apply();
  EXPECT_GT(tex->version(), v0);
  // Alpha 0.5 is 127.5 of 255 and rounds up to 128. The next check reads (2, 1), which would have
  // changed had x and y been swapped.
  EXPECT_EQ(tex->GetPixel32(1, 2), (Color32{255, 0, 0, 128}));
  EXPECT_EQ(tex->GetPixel32(2, 1), (Color32{255, 255, 255, 255}));
  const size_t at = (2 * 4 + 1) * 4;  // row 2 from the top, column 1
  // Red was 255 in the white fill already; it is green falling to 0 that shows the write landed at
  // this offset.
  EXPECT_EQ(tex->pixels()[at], 255);
  EXPECT_EQ(tex->pixels()[at + 1], 0);
}

TEST(Texture2D, AccessOutsideThePictureIsIgnored) {
  auto tex = Texture2D::Create(3, 2, {9, 9, 9, 9});
  const std::vector<uint8_t> before(tex->pixels().begin(), tex->pixels().end());
  // One step past each edge, then extremes where y * width + x would overflow an int. (3, 0) needs
  // a check on x itself: its flat index, 3, is a real pixel, (0, 1).
  for (auto [x, y] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, 2}, std::pair{0, -1}, std::pair{INT32_MAX, 1},
                      std::pair{INT32_MIN, INT32_MIN}}) {
    tex->SetPixel32(x, y, {1, 2, 3, 4});
    EXPECT_EQ(tex->GetPixel32(x, y), (Color32{0, 0, 0, 0}));
  }
  EXPECT_TRUE(std::equal(before.begin(), before.end(), tex->pixels().begin(), tex->pixels().end()));
}

TEST(Texture2D, WholePictureWritesMustMatchItsSize) {
  auto tex = Texture2D::Create(2, 2);
  LogCapture log;
  const std::vector<Color> three(3, Color::White());
  EXPECT_FALSE(tex->SetPixels(three));
  // One byte short of the 2 * 2 * 4 = 16 that the picture takes.
  const std::vector<uint8_t> shortRaw(15, 7);
  EXPECT_FALSE(tex->SetRawPixels(shortRaw));
  EXPECT_EQ(tex->GetPixel32(0, 0), (Color32{0, 0, 0, 0}));

  // Row by row from the top, so the second colour lands at (1, 0). The last one has channels
  // beyond both ends of the range: 2 becomes 255 and -1 becomes 0.
  const std::vector<Color> four{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {2, -1, 0.5f, 0}};
  EXPECT_TRUE(tex->SetPixels(four));
  EXPECT_EQ(tex->GetPixel32(1, 0), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(tex->GetPixel32(1, 1), (Color32{255, 0, 128, 0})) << "channels are clamped to 0..1";
}

// A texture made over a buffer read from disk: the pixels are taken as they
// are, row by row from the top, and a size that does not fit makes nothing.
// A fresh texture of any fill is that fill in every pixel.
TEST(Texture2D, RawPixelsAreTakenOverOnlyWhenTheSizeFitsAndAFillReachesEveryPixel) {
  std::vector<uint8_t> rgba(3 * 2 * 4);
  // The last byte is 23 * 11 = 253, so nothing wraps and every byte differs.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 11);
  // Kept because the buffer itself is moved into the texture below.
  const std::vector<uint8_t> want = rgba;
  auto tex = Texture2D::FromRawPixels(3, 2, std::move(rgba));
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 3);
  EXPECT_EQ(tex->height(), 2);
  EXPECT_TRUE(std::equal(tex->pixels().begin(), tex->pixels().end(), want.begin(), want.end()));
  // Row 1 starts at byte 1 * 3 * 4 = 12, and 12 * 11 = 132.
  EXPECT_EQ(tex->GetPixel32(0, 1), (Color32{132, 143, 154, 165}));
  EXPECT_NE(tex->id(), Pattern(1, 1)->id());

  // The first two are a byte off the 24 needed. In the others the byte count agrees with w * h *
  // 4, even for -1 x -4, so the sides themselves have to be checked.
  const struct {
    int w, h;
    size_t bytes;
  } bad[] = {{3, 2, 23}, {3, 2, 25},   {0, 2, 0},
             {2, 0, 0},  {-1, -4, 16}, {kMaxImageSide + 1, 1, (kMaxImageSide + 1) * 4}};
  for (const auto& b : bad)
    EXPECT_FALSE(Texture2D::FromRawPixels(b.w, b.h, std::vector<uint8_t>(b.bytes, 1))) << b.w << "x" << b.h;

  // The last fill has four different channels, which a fill repeating a single byte could not
  // produce.
  for (const Color32 fill : {Color32{0, 0, 0, 0}, Color32{255, 255, 255, 255}, Color32{10, 20, 30, 40}}) {
    auto filled = Texture2D::Create(5, 3, fill);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(filled->GetPixel32(x, y), fill) << x << "," << y;
  }
}

TEST(Texture2D, SizesAreLimitedAndIdsAreUnique) {
  LogCapture log;
  // Unlike FromRawPixels, Create still returns a texture for a bad size: each side is clamped,
  // here to the limit and to 0, which leaves no pixels to encode.
  auto tooBig = Texture2D::Create(kMaxImageSide + 1, -3);
  EXPECT_EQ(tooBig->width(), kMaxImageSide);
  EXPECT_EQ(tooBig->height(), 0);
  EXPECT_TRUE(tooBig->pixels().empty());
  EXPECT_TRUE(tooBig->EncodeToPNG().empty());
  EXPECT_FALSE(log.lines().empty());
  auto a = Texture2D::Create(1, 1);
  auto b = Texture2D::Create(1, 1);
  EXPECT_NE(a->id(), b->id());
}

TEST(Sprite, RectIsClippedToTheTextureAndSizeFollowsPixelsPerUnit) {
  auto tex = Texture2D::Create(64, 32);
  LogCapture log;
  // The rect would reach 80 x 48, so it is cut at 64 x 32 to 16 x 16 pixels, 1 unit each way at 16
  // per unit. The pivot is a fraction of the clipped rect: 0.5 across gives x from -0.5 to 0.5.
  auto s = Sprite::Create(tex, PixelRect{48, 16, 32, 32}, {0.5f, 0}, 16);
  EXPECT_EQ(s->rect(), (PixelRect{48, 16, 16, 16}));
  EXPECT_EQ(s->size(), (Vector2{1, 1}));
  EXPECT_EQ(s->localMin(), (Vector2{-0.5f, 0}));
  EXPECT_EQ(s->localMax(), (Vector2{0.5f, 1}));
  const UvRect uv = s->uv();
  // 48 / 64 and 16 / 32: texture coordinates are fractions of the whole texture.
  EXPECT_FLOAT_EQ(uv.uMin, 0.75f);
  EXPECT_FLOAT_EQ(uv.vMin, 0.5f);
  EXPECT_FLOAT_EQ(uv.uMax, 1.0f);
  EXPECT_FLOAT_EQ(uv.vMax, 1.0f);

  // A negative scale falls back to the default. Each border is capped at half the side it eats
  // into, 32 across and 16 down, so opposite borders can meet but not overlap.
  auto bad = Sprite::Create(tex, {0.5f, 0.5f}, -1, SpriteBorder{40, 0, 40, 100});
  EXPECT_EQ(bad->pixelsPerUnit(), Sprite::kDefaultPixelsPerUnit);
  EXPECT_EQ(bad->border(), (SpriteBorder{32, 0, 32, 16}));
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
}  // namespace engine
