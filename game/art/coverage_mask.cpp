#include "game/art/coverage_mask.h"

#include <algorithm>
#include <cmath>

CoverageMask::CoverageMask(int left, int top, int width, int height)
    : left_(left), top_(top), width_(std::max(0, width)), height_(std::max(0, height)) {
  cov_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0.0f);
}

float CoverageMask::At(int x, int y) const {
  const int lx = x - left_, ly = y - top_;
  if (lx < 0 || ly < 0 || lx >= width_ || ly >= height_) return 0;
  return cov_[static_cast<size_t>(ly) * static_cast<size_t>(width_) + static_cast<size_t>(lx)];
}

void CoverageMask::Set(int x, int y, float coverage) {
  const int lx = x - left_, ly = y - top_;
  if (lx < 0 || ly < 0 || lx >= width_ || ly >= height_) return;
  cov_[static_cast<size_t>(ly) * static_cast<size_t>(width_) + static_cast<size_t>(lx)] = coverage;
}

float* CoverageMask::Row(int y) {
  const int ly = y - top_;
  if (ly < 0 || ly >= height_ || width_ <= 0) return nullptr;
  return cov_.data() + static_cast<size_t>(ly) * static_cast<size_t>(width_);
}

const float* CoverageMask::Row(int y) const { return const_cast<CoverageMask*>(this)->Row(y); }

double CoverageMask::Area() const {
  double sum = 0;
  for (float c : cov_) sum += c;
  return sum;
}

namespace {
enum Op { kUnion, kIntersect, kSubtract };
}

CoverageMask CoverageMask::Combine(const CoverageMask& a, const CoverageMask& b, bool unionBox, int op) {
  int x0, y0, x1, y1;
  if (unionBox) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    x0 = std::min(a.left_, b.left_);
    y0 = std::min(a.top_, b.top_);
    x1 = std::max(a.left_ + a.width_, b.left_ + b.width_);
    y1 = std::max(a.top_ + a.height_, b.top_ + b.height_);
  } else {
    // Intersect and subtract never reach past the first mask.
    x0 = a.left_;
    y0 = a.top_;
    x1 = a.left_ + a.width_;
    y1 = a.top_ + a.height_;
  }
  CoverageMask out(x0, y0, x1 - x0, y1 - y0);
  for (int y = y0; y < y1; ++y) {
    float* row = out.Row(y);
    for (int x = x0; x < x1; ++x) {
      const float va = a.At(x, y), vb = b.At(x, y);
      float v = 0;
      switch (op) {
        case kUnion: v = std::max(va, vb); break;
        case kIntersect: v = va * vb; break;
        default: v = va * (1 - vb); break;
      }
      row[x - x0] = v;
    }
  }
  return out;
}

CoverageMask CoverageMask::Union(const CoverageMask& other) const { return Combine(*this, other, true, kUnion); }
CoverageMask CoverageMask::Intersect(const CoverageMask& other) const {
  return Combine(*this, other, false, kIntersect);
}
CoverageMask CoverageMask::Subtract(const CoverageMask& other) const {
  return Combine(*this, other, false, kSubtract);
}

CoverageMask CoverageMask::Shifted(int dx, int dy) const {
  CoverageMask out = *this;
  out.left_ += dx;
  out.top_ += dy;
  return out;
}

CoverageMask CoverageMask::Scaled(float factor) const {
  CoverageMask out = *this;
  for (float& c : out.cov_) c = std::clamp(c * factor, 0.0f, 1.0f);
  return out;
}

namespace {

// One running-sum box pass over `n` values spaced `stride` apart; `tmp` holds n.
void BoxPass(float* data, int n, size_t stride, int r, std::vector<float>& tmp) {
  if (r <= 0 || n <= 0) return;
  for (int i = 0; i < n; ++i) tmp[static_cast<size_t>(i)] = data[static_cast<size_t>(i) * stride];
  const float inv = 1.0f / static_cast<float>(2 * r + 1);
  double sum = 0;
  for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? tmp[static_cast<size_t>(i)] : 0.0f;
  for (int i = 0; i < n; ++i) {
    data[static_cast<size_t>(i) * stride] = static_cast<float>(sum) * inv;
    const int add = i + r + 1, drop = i - r;
    if (add < n) sum += tmp[static_cast<size_t>(add)];
    if (drop >= 0) sum -= tmp[static_cast<size_t>(drop)];
  }
}

}  // namespace

CoverageMask CoverageMask::Blurred(float radius, int clipWidth, int clipHeight) const {
  if (empty()) return *this;
  // Three passes of a box of half-width r approximate a Gaussian of sigma ~ r,
  // so an edge fades over about 2r = radius pixels.
  const int r = std::max(0, static_cast<int>(std::lround(radius * 0.5f)));
  const int grow = 3 * r;
  const int x0 = std::max(0, left_ - grow), y0 = std::max(0, top_ - grow);
  const int x1 = std::min(clipWidth, left_ + width_ + grow), y1 = std::min(clipHeight, top_ + height_ + grow);
  if (x1 <= x0 || y1 <= y0) return {};
  CoverageMask out(x0, y0, x1 - x0, y1 - y0);
  for (int y = y0; y < y1; ++y) {
    float* row = out.Row(y);
    for (int x = x0; x < x1; ++x) row[x - x0] = At(x, y);
  }
  std::vector<float> tmp(static_cast<size_t>(std::max(out.width_, out.height_)));
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < out.height_; ++y)
      BoxPass(out.cov_.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width_), out.width_, 1, r, tmp);
    for (int x = 0; x < out.width_; ++x)
      BoxPass(out.cov_.data() + x, out.height_, static_cast<size_t>(out.width_), r, tmp);
  }
  return out;
}
