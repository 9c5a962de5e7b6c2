#include "platform/render/strip_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/run_value.h"
#include "platform/render/mesh_chunks.h"
#include "platform/render/texture2d.h"

namespace engine {
namespace {

// Sharp bends would throw the mitred corners far out; past this they are cut.
constexpr float kMaxMiter = 4.0f;
// A pathological tile length must not turn one band into millions of quads.
constexpr double kMaxQuads = 200000;
// The last two long bands are kept (a level and the one before);
// below this many points a band is quick to build.
constexpr size_t kKeptBands = 2;
constexpr size_t kKeptFromPoints = 2 * kChunkTriangles;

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

std::vector<std::shared_ptr<const StripRenderer::Band>>& StripRenderer::Kept() {
  static RunValue<std::vector<std::shared_ptr<const Band>>> kept;
  return kept.get();
}

void StripRenderer::Rebuild() {
  band_.reset();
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

  // A long band is kept for whoever builds the same shape next; comparing
  // the points costs far less than the mitres and cuts.
  const bool keep = n > kKeptFromPoints;
  auto& kept = Kept();
  if (keep) {
    for (size_t i = 0; i < kept.size(); ++i) {
      const Band& b = *kept[i];
      if (b.width == width_ && b.offset == offset_ && b.tile == tile_ && b.points == points_) {
        band_ = kept[i];
        std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(i),
                    kept.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return;
      }
    }
  }
  band_ = Build();
  if (keep) {
    kept.insert(kept.begin(), band_);
    if (kept.size() > kKeptBands) kept.pop_back();
  }
}

std::shared_ptr<const StripRenderer::Band> StripRenderer::Build() const {
  static uint64_t revisions = 0;
  auto band = std::make_shared<Band>();
  band->points = points_;
  band->width = width_;
  band->offset = offset_;
  band->tile = tile_;
  band->revision = ++revisions;
  const size_t n = points_.size();
  std::vector<LocalVertex>& local = band->local;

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

  auto quad = [&local](Vector2 tl, Vector2 tr, Vector2 br, Vector2 bl, float u0, float u1) {
    local.push_back({tl, {u0, 0}});
    local.push_back({tr, {u1, 0}});
    local.push_back({br, {u1, 1}});
    local.push_back({bl, {u0, 1}});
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
  band->localBounds = WorldRect::Around(local.front().position);
  for (const LocalVertex& v : local) band->localBounds.Encapsulate(v.position);
  if (local.size() / 4 > static_cast<size_t>(2 * kChunkTriangles)) {
    std::vector<Vector2> positions;
    positions.reserve(local.size());
    for (const LocalVertex& v : local) positions.push_back(v.position);
    for (int a = 0; a + 3 < static_cast<int>(local.size()); a += 4)
      band->quadIndices.insert(band->quadIndices.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
    band->chunks = ChunkTriangles(positions, band->quadIndices);
  }
  return band;
}

void StripRenderer::BuildMesh(DrawMesh& out, const DrawView& view) const {
  if (!band_ || band_->local.empty()) return;
  const std::vector<LocalVertex>& local = band_->local;
  const Affine2D xf = Affine2D::Of(transform());
  if (tile_ > 0) out.texture = texture_.get();
  WorldRect box;
  if (!band_->chunks.empty() && CullBox(view.rect, box)) {
    AppendVisibleChunks(out, band_->chunks, band_->quadIndices, local.size(), xf, box, [&](int i) {
      const LocalVertex& v = local[static_cast<size_t>(i)];
      out.AddVertex(xf.Apply(v.position), color_, v.uv);
    });
    return;
  }
  const int base = static_cast<int>(out.vertices.size());
  for (const LocalVertex& v : local) out.AddVertex(xf.Apply(v.position), color_, v.uv);
  for (int q = 0; q < static_cast<int>(local.size() / 4); ++q) {
    const int a = base + q * 4;
    out.AddQuad(a, a + 1, a + 2, a + 3);
  }
}

bool StripRenderer::Bounds(WorldRect& out, const DrawView& /*view*/) const {
  if (!band_ || band_->local.empty()) return false;
  out = Transformed(band_->localBounds, Affine2D::Of(transform()));
  return true;
}

}  // namespace engine
