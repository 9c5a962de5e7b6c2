/*
 * Builds sprites from checked values and converts their pixel rect to texture coordinates. Create
 * replaces or clips bad input instead of failing, so a sprite always has a positive finite scale
 * and a finite pivot for its size and corner calculations. The same clipping serves creation and
 * uv(), which applies it to the texture's current size.
 */
#include "platform/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/render/texture2d.h"

namespace engine {
namespace {

// The sums are 64-bit so that x + width cannot overflow an int. In a texture 100 wide, x = -10
// with width 30 becomes x = 0 with width 20, and x = 120 becomes an empty rect at 100. A negative
// size counts as zero.
PixelRect Clip(PixelRect r, int width, int height) {
  const int64_t x0 = std::clamp<int64_t>(r.x, 0, width);
  const int64_t y0 = std::clamp<int64_t>(r.y, 0, height);
  const int64_t x1 = std::clamp<int64_t>(int64_t{r.x} + std::max(0, r.width), 0, width);
  const int64_t y1 = std::clamp<int64_t>(int64_t{r.y} + std::max(0, r.height), 0, height);
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

float ClipBorder(float v, float limit) {
  // Written as a negated comparison so that NaN also becomes 0.
  if (!(v > 0)) return 0;
  return std::min(v, limit);
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, PixelRect rect, Vector2 pivot,
                                       float pixelsPerUnit, SpriteBorder border) {
  std::shared_ptr<Sprite> s(new Sprite());
  const int tw = texture ? texture->width() : 0;
  const int th = texture ? texture->height() : 0;
  // Without a texture both limits are 0, so any rect ends up empty.
  s->rect_ = Clip(rect, tw, th);
  if (s->rect_ != rect) Debug::LogWarning("Sprite::Create: rect clipped to the texture");
  if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) {
    Debug::LogWarning("Sprite::Create: pivot is not a number; using the centre");
    pivot = {0.5f, 0.5f};
  }
  s->pivot_ = pivot;
  if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) {
    Debug::LogWarning("Sprite::Create: pixelsPerUnit must be positive; using " + std::to_string(kDefaultPixelsPerUnit));
    pixelsPerUnit = kDefaultPixelsPerUnit;
  }
  s->ppu_ = pixelsPerUnit;
  // Half the clipped rect is the limit so that opposite borders cannot overlap: on a rect 10
  // pixels wide, borders of 8 and 8 become 5 and 5.
  const float halfW = static_cast<float>(s->rect_.width) / 2;
  const float halfH = static_cast<float>(s->rect_.height) / 2;
  s->border_ = {ClipBorder(border.left, halfW), ClipBorder(border.bottom, halfH), ClipBorder(border.right, halfW),
                ClipBorder(border.top, halfH)};
  s->texture_ = std::move(texture);
  return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Vector2 pivot, float pixelsPerUnit,
                                       SpriteBorder border) {
  // The size has to be read before the next line moves the texture pointer away.
  const PixelRect whole{0, 0, texture ? texture->width() : 0, texture ? texture->height() : 0};
  return Create(std::move(texture), whole, pivot, pixelsPerUnit, border);
}

UvRect Sprite::uv() const {
  // Returns early because the divisions below need a non-zero size.
  if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return {0, 0, 0, 0};
  const PixelRect r = Clip(rect_, texture_->width(), texture_->height());
  const float w = static_cast<float>(texture_->width());
  const float h = static_cast<float>(texture_->height());
  return {static_cast<float>(r.x) / w, static_cast<float>(r.y) / h, static_cast<float>(r.x + r.width) / w,
          static_cast<float>(r.y + r.height) / h};
}

}  // namespace engine
