#include "platform/render/strip_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/mesh_chunks.h"
#include "platform/render/texture2d.h"

namespace engine {
namespace {

// Sharp bends would throw the mitred corners far out; past this they are cut.
constexpr float kMaxMiter = 4.0f;
// A pathological tile length must not turn one band into millions of quads.
constexpr double kMaxQuads = 200000;

Vector2 Normalized(Vector2 v) {
  const float m = v.magnitude();
  return m > 0 ? Vector2{v.x / m, v.y / m} : Vector2{0, 0};
}
Vector2 LeftNormal(Vector2 from, Vector2 to) {
  const Vector2 d = Normalized(to - from);
  return {-d.y, d.x};
}
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
Vector2 Lerp(Vector2 a, Vector2 b, float f) { return a + (b - a) * f; }
float Clean(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }

}  // namespace

void StripRenderer::SetPoints(const std::vector<Vector2>& polyline) {
  points_.clear();
  points_.reserve(polyline.size());
  bool dropped = false;
  for (const Vector2& p : polyline) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      dropped = true;
      continue;
    }
    // A repeated point has no direction, so it would give a band without a normal.
    if (points_.empty() || !(points_.back() == p)) points_.push_back(p);
  }
  if (dropped) Debug::LogWarning("StripRenderer on '" + gameObject().name() + "': non-finite points dropped");
  Rebuild();
}

void StripRenderer::SetWidth(float width) {
  width_ = Clean(width);
  Rebuild();
}

void StripRenderer::SetOffset(float offset) {
  offset_ = std::isfinite(offset) ? offset : 0.0f;
  Rebuild();
}

void StripRenderer::SetTexture(std::shared_ptr<Texture2D> texture, float tileLength) {
  texture_ = std::move(texture);
  requestedTile_ = Clean(tileLength);
  Rebuild();
}

void StripRenderer::Rebuild() {
  static uint64_t revisions = 0;
  revision_ = ++revisions;
  local_.clear();
  quadIndices_.clear();
  chunks_.clear();
  tile_ = 0;
  const size_t n = points_.size();
  if (n < 2 || width_ <= 0) return;

  if (texture_ && texture_->width() > 0 && texture_->height() > 0) {
    tile_ = requestedTile_ > 0
                ? requestedTile_
                : width_ * static_cast<float>(texture_->width()) / static_cast<float>(texture_->height());
    double total = 0;
    for (size_t i = 0; i + 1 < n; ++i) total += (points_[i + 1] - points_[i]).magnitude();
    if (total / tile_ > kMaxQuads) {
      Debug::LogWarning("StripRenderer on '" + gameObject().name() + "': tile length too short; stretched");
      tile_ = static_cast<float>(total / kMaxQuads);
    }
  }

  // The two edges at every point, mitred so that neighbouring quads meet.
  std::vector<Vector2> top(n), bottom(n);
  const float up = offset_ + width_ / 2, down = offset_ - width_ / 2;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 in = i > 0 ? LeftNormal(points_[i - 1], points_[i]) : LeftNormal(points_[0], points_[1]);
    const Vector2 out = i + 1 < n ? LeftNormal(points_[i], points_[i + 1]) : in;
    Vector2 m = Normalized(in + out);
    if (m == Vector2{0, 0}) m = out;  // the line doubles back on itself
    const float miter = 1.0f / std::max(Dot(m, out), 1.0f / kMaxMiter);
    top[i] = points_[i] + m * (up * miter);
    bottom[i] = points_[i] + m * (down * miter);
  }

  auto quad = [this](Vector2 tl, Vector2 tr, Vector2 br, Vector2 bl, float u0, float u1) {
    local_.push_back({tl, {u0, 0}});
    local_.push_back({tr, {u1, 0}});
    local_.push_back({br, {u1, 1}});
    local_.push_back({bl, {u0, 1}});
  };
  double along = 0;  // length of the line before the current segment
  for (size_t i = 0; i + 1 < n; ++i) {
    const double len = (points_[i + 1] - points_[i]).magnitude();
    if (tile_ <= 0) {
      quad(top[i], top[i + 1], bottom[i + 1], bottom[i], 0, 1);
    } else {
      // Cut the segment where the texture starts over.
      double a = along;
      const double end = along + len;
      while (a < end) {
        double k = std::floor(a / tile_);
        if ((k + 1) * tile_ <= a) k += 1;  // `a` sits on a repeat boundary but rounded below it
        const double b = std::min(end, (k + 1) * tile_);
        const float fa = static_cast<float>((a - along) / len), fb = static_cast<float>((b - along) / len);
        const float ua = Mathf::Clamp01(static_cast<float>(a / tile_ - k));
        const float ub = Mathf::Clamp01(static_cast<float>(b / tile_ - k));
        quad(Lerp(top[i], top[i + 1], fa), Lerp(top[i], top[i + 1], fb), Lerp(bottom[i], bottom[i + 1], fb),
             Lerp(bottom[i], bottom[i + 1], fa), ua, ub);
        if (b <= a) break;  // rounding at a huge distance: never loop forever
        a = b;
      }
    }
    along += len;
  }
  localBounds_ = WorldRect::Around(local_.front().position);
  for (const LocalVertex& v : local_) localBounds_.Encapsulate(v.position);
  if (local_.size() / 4 > static_cast<size_t>(2 * kChunkTriangles)) {
    std::vector<Vector2> positions;
    positions.reserve(local_.size());
    for (const LocalVertex& v : local_) positions.push_back(v.position);
    for (int a = 0; a + 3 < static_cast<int>(local_.size()); a += 4)
      quadIndices_.insert(quadIndices_.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
    chunks_ = ChunkTriangles(positions, quadIndices_);
  }
}

void StripRenderer::BuildMesh(DrawMesh& out, const DrawView& view) const {
  if (local_.empty()) return;
  const Affine2D xf = Affine2D::Of(transform());
  if (tile_ > 0) out.texture = texture_.get();
  WorldRect box;
  if (!chunks_.empty() && CullBox(view.rect, box)) {
    AppendVisibleChunks(out, chunks_, quadIndices_, local_.size(), xf, box, [&](int i) {
      const LocalVertex& v = local_[static_cast<size_t>(i)];
      out.AddVertex(xf.Apply(v.position), color_, v.uv);
    });
    return;
  }
  const int base = static_cast<int>(out.vertices.size());
  for (const LocalVertex& v : local_) out.AddVertex(xf.Apply(v.position), color_, v.uv);
  for (int q = 0; q < static_cast<int>(local_.size() / 4); ++q) {
    const int a = base + q * 4;
    out.AddQuad(a, a + 1, a + 2, a + 3);
  }
}

bool StripRenderer::Bounds(WorldRect& out, const DrawView& /*view*/) const {
  if (local_.empty()) return false;
  out = Transformed(localBounds_, Affine2D::Of(transform()));
  return true;
}

}  // namespace engine
