#pragma once
// How much of each pixel a shape covers (0..1), kept only over the shape's
// bounding box. Painting goes through masks so that shapes can be combined,
// clipped to one another, blurred into shadows and filled with any paint.
#include <vector>

class CoverageMask {
 public:
  CoverageMask() = default;
  // A box of zero coverage whose top-left pixel is (left, top) on the canvas.
  CoverageMask(int left, int top, int width, int height);

  int left() const { return left_; }
  int top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }

  // Canvas coordinates; 0 outside the box.
  float At(int x, int y) const;
  void Set(int x, int y, float coverage);
  // The row of the box that lies on canvas row y (null outside the box).
  float* Row(int y);
  const float* Row(int y) const;

  // Sum of the coverage: the shape's area in pixels.
  double Area() const;

  CoverageMask Union(const CoverageMask& other) const;      // the larger coverage
  CoverageMask Intersect(const CoverageMask& other) const;  // both at once
  CoverageMask Subtract(const CoverageMask& other) const;   // this, less the other
  CoverageMask Shifted(int dx, int dy) const;
  CoverageMask Scaled(float factor) const;  // every coverage times factor, clamped
  // A soft copy whose edges fade over about `radius` pixels (three box passes,
  // close to a Gaussian); the box grows by the blur's reach, clipped to
  // [0, clipWidth) x [0, clipHeight).
  CoverageMask Blurred(float radius, int clipWidth, int clipHeight) const;

 private:
  static CoverageMask Combine(const CoverageMask& a, const CoverageMask& b, bool unionBox, int op);

  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::vector<float> cov_;
};
