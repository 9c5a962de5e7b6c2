/*
 * Holds pixel coverage for one rectangle of the canvas and derives new masks from it by combining,
 * moving, scaling or blurring. The values lie row after row without gaps, so canvas pixel (x, y)
 * is found at (y - top_) * width_ + (x - left_). Outside the box a mask reads as zero, which lets
 * masks with different boxes be mixed without aligning them first. The three set operations share
 * Combine, which picks the result's box and then works on row pointers. Deriving a mask leaves its
 * inputs unchanged.
 */
#include "game/art/coverage_mask.h"

#include <algorithm>
#include <cmath>

// Negative sizes become 0 and give an empty mask. The sides are widened before they are
// multiplied, so the product is not formed in int.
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

// The pointer stands at the box's first column, so it is indexed with x - left(): in a box
// starting at 10, canvas column 12 is entry 2.
float* CoverageMask::Row(int y) {
  const int ly = y - top_;
  if (ly < 0 || ly >= height_ || width_ <= 0) return nullptr;
  return cov_.data() + static_cast<size_t>(ly) * static_cast<size_t>(width_);
}

// The cast only borrows the arithmetic above, which changes nothing, and the result is const
// again.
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
    // An empty mask must not take part in the box: its corner may be (0, 0) and would stretch the
    // result to the canvas origin.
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
  // Per row, the span each input covers; outside it an input reads as 0.
  const int ax0 = std::max(x0, a.left_), ax1 = std::min(x1, a.left_ + a.width_);
  const int bx0 = std::max(x0, b.left_), bx1 = std::min(x1, b.left_ + b.width_);
  for (int y = y0; y < y1; ++y) {
    float* row = out.Row(y);
    const float* ra = a.Row(y);
    const float* rb = b.Row(y);
    if (op == kUnion) {
      if (ra)
        for (int x = ax0; x < ax1; ++x) row[x - x0] = ra[x - a.left_];
      // The larger value wins instead of the sum, so two overlapping edges of 0.5 stay 0.5 and do
      // not harden into a solid pixel.
      if (rb)
        for (int x = bx0; x < bx1; ++x) row[x - x0] = std::max(row[x - x0], rb[x - b.left_]);
      continue;
    }
    if (!ra) continue;
    for (int x = ax0; x < ax1; ++x) row[x - x0] = ra[x - a.left_];
    if (op == kIntersect) {
      // With no row in b, lo and hi both become ax1 and the first loop clears the whole row.
      // Otherwise the part before the overlap is cleared, the overlap multiplied (0.5 and 0.5 give
      // 0.25) and the rest cleared; spans that do not meet leave the middle loop empty.
      const int lo = rb ? std::max(ax0, bx0) : ax1, hi = rb ? std::min(ax1, bx1) : ax1;
      for (int x = ax0; x < std::min(lo, ax1); ++x) row[x - x0] = 0;
      for (int x = lo; x < hi; ++x) row[x - x0] *= rb[x - b.left_];
      for (int x = std::max(hi, lo); x < ax1; ++x) row[x - x0] = 0;
    } else if (rb) {
      // Keeps the share that b leaves free: 0.8 under a b of 0.25 becomes 0.6. Beyond b the copy
      // of a stands as it is.
      for (int x = std::max(ax0, bx0); x < std::min(ax1, bx1); ++x) row[x - x0] *= 1 - rb[x - b.left_];
    }
  }
  return out;
}

CoverageMask CoverageMask::Union(const CoverageMask& other) const { return Combine(*this, other, true, kUnion); }
CoverageMask CoverageMask::Intersect(const CoverageMask& other) const {
  return Combine(*this, other, false, kIntersect);
}
CoverageMask CoverageMask::Subtract(const CoverageMask& other) const { return Combine(*this, other, false, kSubtract); }

// Only the box moves; the coverage is copied unchanged and nothing is clipped to a canvas.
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

// One running-sum box pass along a row of `n` values; `tmp` holds n.
void BoxRow(float* data, int n, int r, std::vector<float>& tmp) {
  // The copy is needed because data[i] is overwritten while its old value still has to be dropped
  // from the sum later. The divisor stays 2r + 1 at the ends too, so places past the row count as
  // zero: with r = 1, {3, 0, 0} becomes {1, 1, 0}.
  std::copy(data, data + n, tmp.begin());
  const float inv = 1.0f / static_cast<float>(2 * r + 1);
  float sum = 0;
  for (int i = 0; i <= std::min(r, n - 1); ++i) sum += tmp[static_cast<size_t>(i)];
  for (int i = 0; i < n; ++i) {
    data[i] = sum * inv;
    const int add = i + r + 1, drop = i - r;
    if (add < n) sum += tmp[static_cast<size_t>(add)];
    if (drop >= 0) sum -= tmp[static_cast<size_t>(drop)];
  }
}

// The same down every column at once, row by row, so memory is read in order.
void BoxColumns(std::vector<float>& data, int w, int h, int r, std::vector<float>& sums, std::vector<float>& src) {
  // Keeps one running sum per column; `sums` must hold at least w values, while `src` takes its
  // size from the copy.
  src = data;
  const float inv = 1.0f / static_cast<float>(2 * r + 1);
  std::fill(sums.begin(), sums.end(), 0.0f);
  auto row = [&](int y) { return src.data() + static_cast<size_t>(y) * static_cast<size_t>(w); };
  for (int y = 0; y <= std::min(r, h - 1); ++y)
    for (int x = 0; x < w; ++x) sums[static_cast<size_t>(x)] += row(y)[x];
  for (int y = 0; y < h; ++y) {
    float* out = data.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = 0; x < w; ++x) out[x] = sums[static_cast<size_t>(x)] * inv;
    if (y + r + 1 < h)
      for (int x = 0; x < w; ++x) sums[static_cast<size_t>(x)] += row(y + r + 1)[x];
    if (y - r >= 0)
      for (int x = 0; x < w; ++x) sums[static_cast<size_t>(x)] -= row(y - r)[x];
  }
}

}  // namespace

// A radius of 6 gives r = 3 and a box grown by 9 on each side, 3 for each pass. A radius below 1
// rounds to r = 0 and returns a clipped but unblurred copy. Coverage outside the clip is dropped
// before the passes, so it does not bleed back in.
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
  const int sx0 = std::max(x0, left_), sx1 = std::min(x1, left_ + width_);
  for (int y = std::max(y0, top_); y < std::min(y1, top_ + height_); ++y)
    std::copy(Row(y) + (sx0 - left_), Row(y) + (sx1 - left_), out.Row(y) + (sx0 - x0));
  if (r == 0) return out;
  // The buffers are shared by the three passes, so the blur does not allocate for every row.
  std::vector<float> tmp(static_cast<size_t>(out.width_)), sums(static_cast<size_t>(out.width_)), src;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < out.height_; ++y)
      BoxRow(out.cov_.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width_), out.width_, r, tmp);
    BoxColumns(out.cov_, out.width_, out.height_, r, sums, src);
  }
  return out;
}
