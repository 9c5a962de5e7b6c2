#pragma once
// What every vehicle style's painter works with: the body's numbers in metres
// and pixels, and the parts the styles share (chassis, wells, lights, bumpers).
#include "game/art/art_frame.h"
#include "game/art/art_kit.h"
#include "game/content/content.h"

struct BodyPen {
  BodyPen(Raster& raster, const ArtFrame& frame, const VehicleDef& def);

  // A point of the cabin box: u from its back (0) to its front (1), v from the
  // deck (0) to the roof (1).
  engine::Vector2 C(float u, float v) const { return f.P(xf - cL + u * cL, yt + v * cH); }
  float Y(float metres) const { return f.P(0, metres).y; }
  float X(float metres) const { return f.P(metres, 0).x; }
  int W() const { return r.width(); }
  int H() const { return r.height(); }

  // The chassis slab with its bevelled nose, corners rounded to `radius` metres.
  void Chassis(float radius);
  void Wells() const;
  void Tailgate(engine::Color color) const;
  void BedSide(float heightFraction) const;
  void Bumper(bool front, bool chunky) const;
  void Headlight(engine::Vector2 centreMetres, float radiusMetres, bool round) const;
  void TailLight() const;
  // Fills the part of `shape` below pixel row `belowY` with `color`, inside its outline.
  void LowerTone(const ArtShape& shape, float belowY, engine::Color color) const;
  void Seam(std::vector<engine::Vector2> points) const;
  // Where a door under the cabin ends: above the sill, and above the arch
  // of a wheel that sits under the cabin.
  float DoorBottom() const;
  // A door's seam from the beltline at v down to DoorBottom, u0 to u1.
  void Door(float u0, float u1, float v) const;

  Raster& r;
  ArtFrame f;
  const VehicleDef& def;
  float L, Hc, xb, xf, yb, yt, cL, cH, bw;
  float ow;  // outline width, pixels
  engine::Color body, cabin;
  ArtShape chassis = ArtShape::Circle({0, 0}, 0);
};

// Polished metal lit from above, between pixel rows yTop and yBottom.
RasterPaint ArtChromePaint(float yTop, float yBottom);

void PaintTruckBody(BodyPen& p);
void PaintVanBody(BodyPen& p);
void PaintJeepBody(BodyPen& p);
void PaintHaulerBody(BodyPen& p);
