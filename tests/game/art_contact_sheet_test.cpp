// A contact sheet of every game picture, for looking at the art: each sprite
// on a checked backdrop with its name, and every vehicle assembled from its
// body, wheels and crates exactly where the physics puts them, on its
// stage's scenery, at the scale the game shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "game/art/bitmap_font.h"
#include "game/art/game_art.h"
#include "game/content/content.h"
#include "platform/data/image_codec.h"
#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"

namespace {

// A canvas of RGBA pixels with its origin at the top left. Checker, Draw and Text all write
// through Put, so the clip box and the blending hold for each of them.
class Sheet {
 public:
  // The fill goes through Put as well, so the clip box must already be set, which the initializer
  // list sees to.
  Sheet(int w, int h)
      : img_{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4)}, clip_{0, 0, w, h} {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Put(x, y, 40, 46, 56, 255);
  }

  // Later drawing stays inside this box (the whole sheet by default).
  void Clip(int x0, int y0, int x1, int y1) { clip_ = {x0, y0, x1, y1}; }
  void NoClip() { clip_ = {0, 0, img_.width, img_.height}; }

  // Blends a straight-alpha colour over what is there. Red 230 at alpha 128 over 40 gives 230 *
  // 0.502 + 40 * 0.498, stored as 135.
  void Put(int x, int y, int r, int g, int b, int a) {
    // The right and bottom edges are exclusive. This is the only bounds check before the index is
    // formed, so a box given to Clip has to lie within the sheet.
    if (x < clip_[0] || y < clip_[1] || x >= clip_[2] || y >= clip_[3]) return;
    uint8_t* p = &img_.pixels[(static_cast<size_t>(y) * static_cast<size_t>(img_.width) + static_cast<size_t>(x)) * 4];
    const float k = static_cast<float>(a) / 255.0f;
    p[0] = static_cast<uint8_t>(static_cast<float>(r) * k + static_cast<float>(p[0]) * (1 - k));
    p[1] = static_cast<uint8_t>(static_cast<float>(g) * k + static_cast<float>(p[1]) * (1 - k));
    p[2] = static_cast<uint8_t>(static_cast<float>(b) * k + static_cast<float>(p[2]) * (1 - k));
    p[3] = 255;
  }

  void Checker(int x0, int y0, int w, int h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Squares of 8 pixels counted from the patch's own corner, so the pattern starts with the
        // lighter shade wherever the patch lies.
        const int v = ((x / 8 + y / 8) % 2) ? 120 : 140;
        Put(x0 + x, y0 + y, v, v + 6, v + 14, 255);
      }
  }

  // The sprite's pixels scaled by `scale` with its top-left at (x0, y0).
  void Draw(const engine::Sprite& s, float x0, float y0, float scale, float rotationDeg = 0) {
    const auto& tex = *s.texture();
    const engine::PixelRect rc = s.rect();
    // Rounded up so that a fractional last row or column still gets pixels; samples that fall
    // outside the sprite are skipped below.
    const int w = static_cast<int>(std::ceil(static_cast<float>(rc.width) * scale));
    const int h = static_cast<int>(std::ceil(static_cast<float>(rc.height) * scale));
    const float ca = std::cos(rotationDeg * 3.14159265f / 180), sa = std::sin(rotationDeg * 3.14159265f / 180);
    const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
    // The loop runs over target pixels and looks up the source for each, so an enlarged or turned
    // sprite has no holes.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The sample is taken at the pixel's centre, measured from the middle of the box.
        // Unrotated at scale 2, target columns 0 and 1 read source column 0 (0.25 and 0.75), and
        // column 2 reads column 1.
        float u = static_cast<float>(x) + 0.5f - cx, v = static_cast<float>(y) + 0.5f - cy;
        const float ru = u * ca - v * sa, rv = u * sa + v * ca;  // screen y down: rotate the sample point back
        const int sx = static_cast<int>(std::floor((ru + cx) / scale)),
                  sy = static_cast<int>(std::floor((rv + cy) / scale));
        // The box does not grow for a turned sprite, so corners that swing out of it are lost; a
        // disc that fits the box keeps its whole shape.
        if (sx < 0 || sy < 0 || sx >= rc.width || sy >= rc.height) continue;
        const engine::Color32 c = tex.GetPixel32(rc.x + sx, rc.y + sy);
        Put(static_cast<int>(x0) + x, static_cast<int>(y0) + y, c.r, c.g, c.b, c.a);
      }
  }

  void Text(const std::string& text, int x, int y, float cell) {
    // The mask uses sheet coordinates and carries its own bounds, so only the box around the text
    // is visited; its coverage becomes the alpha.
    const CoverageMask m =
        BitmapFont::TextMask(text, {static_cast<float>(x), static_cast<float>(y)}, cell, img_.width, img_.height);
    for (int py = m.top(); py < m.top() + m.height(); ++py)
      for (int px = m.left(); px < m.left() + m.width(); ++px)
        Put(px, py, 230, 236, 244, static_cast<int>(m.At(px, py) * 255));
  }

  const engine::ImageRGBA& image() const { return img_; }
  int width() const { return img_.width; }

 private:
  engine::ImageRGBA img_;
  std::array<int, 4> clip_;
};

// Sprite pivot placed at world point (wx, wy) metres, in a view of `ppm`
// pixels per metre whose world origin is at pixel (ox, oy).
void Place(Sheet& sheet, const engine::Sprite& s, float wx, float wy, float ppm, float ox, float oy, float rot = 0) {
  // Sheet pixels per sprite pixel: a sprite with 100 pixels per unit in a view of 50 per metre is
  // drawn at half size.
  const float scale = ppm / s.pixelsPerUnit();
  const float left = wx + s.localMin().x, top = wy + s.localMax().y;
  // World y points up and sheet y down, so the top edge is subtracted from the origin.
  const float x0 = ox + left * ppm, y0 = oy - top * ppm;
  if (rot == 0) {
    sheet.Draw(s, x0, y0, scale);
    return;
  }
  // Rotation about the pivot; the tool rotates about the centre, so the
  // sprites that turn (wheels) have their pivot at the centre.
  sheet.Draw(s, x0, y0, scale, rot);
}

// Painted from back to front, since later pixels cover earlier ones: sky, hills, cloud, ground,
// body, crates, wheels, then pickups and flag. Tiles may run past the box because the clip cuts
// them off.
void VehicleScene(Sheet& sheet, const VehicleDef& v, const StageDef& stage, int x0, int y0, int w, int h) {
  const float ppm = 50;  // what the game shows at 1280x720
  sheet.Clip(x0, y0, x0 + w, y0 + h);
  auto sky = SkySprite(stage);
  // The small extra scale keeps rounding from leaving a bare column at the right edge.
  sheet.Draw(*sky, static_cast<float>(x0), static_cast<float>(y0),
             static_cast<float>(w) / static_cast<float>(sky->rect().width) + 0.01f);
  auto hills0 = HillsSprite(stage, 0), hills1 = HillsSprite(stage, 1);
  const float groundY = static_cast<float>(y0 + h) - 40;
  // The hills repeat across the view as their parallax layers would.
  for (const auto& [layer, drop] : {std::pair{hills0, 0.8f}, {hills1, 1.4f}}) {
    const float scale = ppm / layer->pixelsPerUnit(), step = static_cast<float>(layer->rect().width) * scale;
    // The lower edge of a layer sits `drop` metres under the ground line, 40 and 70 pixels here,
    // so the ground painted afterwards hides it.
    const float top = groundY + drop * ppm - static_cast<float>(layer->rect().height) * scale;
    for (float x = static_cast<float>(x0); x < static_cast<float>(x0 + w); x += step) sheet.Draw(*layer, x, top, scale);
  }
  auto cloud = CloudSprite(v.index);
  sheet.Draw(*cloud, static_cast<float>(x0 + w - 200), static_cast<float>(y0 + 10), 0.6f);
  auto surface = SurfaceTexture(stage);
  auto strip = engine::Sprite::Create(surface);
  for (int y = static_cast<int>(groundY); y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      sheet.Put(x, y, static_cast<int>(stage.theme.ground.r * 255), static_cast<int>(stage.theme.ground.g * 255),
                static_cast<int>(stage.theme.ground.b * 255), 255);
  // The band is half a metre high, 25 pixels. It is raised by the fraction of the texture above
  // the surface line, so that this line falls on groundY.
  const float bandPx = 0.5f * ppm, stripScale = bandPx / static_cast<float>(surface->height());
  for (float x = static_cast<float>(x0); x < static_cast<float>(x0 + w);
       x += static_cast<float>(surface->width()) * stripScale)
    sheet.Draw(*strip, x, groundY - bandPx * kSurfaceLineFraction, stripScale);
  const float ox = static_cast<float>(x0) + static_cast<float>(w) * 0.45f;
  const float wheelBottom = std::min(v.front.y - v.front.radius, v.back.y - v.back.radius);
  // Sets the vehicle's origin so that its lowest wheel touches the ground line. With a wheel
  // bottom at -0.6 m the origin lies 30 pixels above groundY.
  const float oy = groundY + wheelBottom * ppm;
  Place(sheet, *VehicleBodySprite(v), 0, 0, ppm, ox, oy);
  auto crate = CrateSprite(v.boxSize);
  const VehicleBodyShapes shapes = BodyShapesOf(v);
  // Crates stand in one row with gaps of 0.02 m. For a box size of 0.5 the first centre is 0.27 m
  // from the tailgate and the next 0.52 m further.
  float cx = shapes.tailgateMax.x + v.boxSize / 2 + 0.02f;
  // The row ends at the vehicle's box count or before a crate would reach the cabin, whichever
  // comes first.
  for (int i = 0; i < v.totalBox && cx + v.boxSize / 2 < shapes.cabinMin.x; ++i, cx += v.boxSize + 0.02f)
    Place(sheet, *crate, cx, shapes.chassisMax.y + v.boxSize / 2, ppm, ox, oy, 0);
  auto wheel = WheelSprite(v);
  Place(sheet, *wheel, v.back.x, v.back.y, ppm, ox, oy, 20);
  Place(sheet, *wheel, v.front.x, v.front.y, ppm, ox, oy, 20);
  Place(sheet, *PickupSprite("Koin25"), 3.4f, 1.2f, ppm, ox, oy);
  Place(sheet, *PickupSprite("Berlian"), 4.3f, 1.3f, ppm, ox, oy);
  Place(sheet, *PickupSprite("Fuel"), -3.6f, 0.4f, ppm, ox, oy);
  // The flag is placed at the height of the wheel bottoms, which is the ground line in this view.
  Place(sheet, *FinishFlagSprite(), 6.0f, wheelBottom, ppm, ox, oy);
  sheet.NoClip();
}

// Works in two passes because a Sheet's size is fixed when it is made: the first places the cells
// and finds the height, the second draws them.
engine::ImageRGBA BuildSheet() {
  const GameContent& content = Content();
  // Owns the sprites for the whole function; the cells keep only raw pointers into it.
  const auto all = AllGameArt(content);
  constexpr int kWidth = 2200, kCell = 12, kMaxH = 190;
  // Lay the cells out in rows first to know the height.
  struct Cell {
    const engine::Sprite* s;
    int x, y;
    float scale;
  };
  std::vector<Cell> cells;
  int x = kCell, y = kCell, rowH = 0;
  for (const auto& s : all) {
    const engine::PixelRect rc = s->rect();
    // Shrinks to at most 190 high and 1000 wide, so 400x380 becomes 200x190. Pictures under 64
    // pixels high are doubled instead, whatever the limits gave.
    float scale = std::min(1.0f, static_cast<float>(kMaxH) / static_cast<float>(rc.height));
    scale = std::min(scale, 1000.0f / static_cast<float>(rc.width));
    if (rc.height < 64) scale = 2;
    const int w = static_cast<int>(static_cast<float>(rc.width) * scale),
              h = static_cast<int>(static_cast<float>(rc.height) * scale);
    if (x + w + kCell > kWidth) {
      x = kCell;
      // The 30 extra pixels hold the names written under the row just finished.
      y += rowH + 30;
      rowH = 0;
    }
    cells.push_back({s.get(), x, y, scale});
    // A narrow picture still takes 90 pixels, which leaves room for its name.
    x += std::max(w, 90) + kCell;
    rowH = std::max(rowH, h);
  }
  // Two scenes of 1080 and three gaps of 12 make 2196, which just fits the sheet's width of 2200.
  const int sceneTop = y + rowH + 40, sceneW = 1080, sceneH = 300;
  // Rounded up, so five vehicles get three rows.
  const int rows = (static_cast<int>(content.vehicles.size()) + 1) / 2;
  Sheet sheet(kWidth, sceneTop + rows * (sceneH + kCell) + kCell);
  for (const Cell& c : cells) {
    const engine::PixelRect rc = c.s->rect();
    // Must be worked out as in the first pass, or the backdrop would not match the space kept for
    // it.
    const int w = static_cast<int>(static_cast<float>(rc.width) * c.scale),
              h = static_cast<int>(static_cast<float>(rc.height) * c.scale);
    sheet.Checker(c.x, c.y, w, h);
    sheet.Draw(*c.s, static_cast<float>(c.x), static_cast<float>(c.y), c.scale);
    sheet.Text(c.s->name(), c.x, c.y + h + 6, 2);
  }
  for (size_t i = 0; i < content.vehicles.size(); ++i) {
    // Stages repeat when there are more vehicles than stages, so at least one stage is needed;
    // with three, the fifth vehicle gets the second.
    const StageDef& stage = content.stages[i % content.stages.size()];
    const int sx = kCell + static_cast<int>(i % 2) * (sceneW + kCell),
              sy = sceneTop + static_cast<int>(i / 2) * (sceneH + kCell);
    VehicleScene(sheet, content.vehicles[i], stage, sx, sy, sceneW, sceneH);
  }
  return sheet.image();
}

// A tool rather than a check (the picture tests cover the sprites), so it only
// runs when asked: ART_CONTACT_SHEET=/tmp/sheet.png ./test_game --gtest_filter=ArtContactSheet.*
TEST(ArtContactSheet, WritesEveryPictureToAPng) {
  const char* path = std::getenv("ART_CONTACT_SHEET");
  // An empty value counts as unset. The skip leaves the test here, before anything is painted.
  if (path == nullptr || *path == 0) GTEST_SKIP() << "set ART_CONTACT_SHEET to a .png path to write the sheet";
  const engine::ImageRGBA sheet = BuildSheet();
  const std::vector<uint8_t> png = engine::EncodePng(sheet);
  ASSERT_FALSE(png.empty());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A stream that could not be opened stays failed through the write, so this check covers a bad
  // path too.
  ASSERT_TRUE(out.good()) << path;
  std::printf("contact sheet: %s (%dx%d)\n", path, sheet.width, sheet.height);
}

}  // namespace
