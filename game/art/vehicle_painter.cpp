/*
 * Paints side views of a vehicle from its definition: a body sprite, a separate wheel sprite, and
 * an icon that puts both together. The body sprite and the icon each work out an extent in metres,
 * turn it into a scale and a frame, and pass these to DrawVehicleBody, which hands a BodyPen to
 * the style's painter. Metres are measured from the chassis centre with y up, while pixel rows
 * grow downward. Parts are painted back to front, so the order of calls decides what covers what.
 * Chassis must run before Wells, which clips to the shape Chassis stores.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "game/art/art_painters.h"
#include "game/art/vehicle_styles.h"

using engine::Color;
using engine::Vector2;

VehicleBodyShapes BodyShapesOf(const VehicleDef& def) {
  const float hl = def.chassisLength / 2, hh = def.chassisHeight / 2;
  VehicleBodyShapes s;
  s.chassisMin = {-hl, -hh};
  s.chassisMax = {hl, hh};
  // The cap at half the shorter side keeps the bevel from eating the whole nose: a chassis 4 m
  // long and 0.5 m high gets at most 0.25 m.
  s.noseBevel = std::min(kChassisNoseBevel, std::min(def.chassisHeight, def.chassisLength) * 0.5f);
  s.cabinMin = {hl - def.cabinLength, hh};
  s.cabinMax = {hl, hh + def.cabinHeight};
  s.tailgateMin = {-hl, hh};
  s.tailgateMax = {-hl + kTailgateThickness, hh + def.bedWall};
  return s;
}

namespace {

float TopOf(const VehicleDef& def) { return def.chassisHeight / 2 + std::max(def.cabinHeight, def.bedWall); }

// Sides of a body sprite in metres: the boxes' extent plus the margin.
void BodyExtent(const VehicleDef& def, float& left, float& right, float& bottom, float& top) {
  // Parts that stick out of the boxes, such as bumpers and the hauler's exhaust stack, have only
  // this margin to show in, because the body sprite ends there.
  left = -def.chassisLength / 2 - kVehicleArtMargin;
  right = def.chassisLength / 2 + kVehicleArtMargin;
  bottom = -def.chassisHeight / 2 - kVehicleArtMargin;
  top = TopOf(def) + kVehicleArtMargin;
}

// Rounds to the nearest pixel; the lower bound gives even a tiny or zero size a raster one pixel
// wide.
int Pixels(float metres, float ppu) {
  return std::clamp(static_cast<int>(std::lround(metres * ppu)), 1, Raster::kMaxSide);
}

}  // namespace

// The pen keeps references to the raster and the definition, so both must outlive it. The outline
// stays at least 1.5 pixels wide so that it still reads at small scales.
BodyPen::BodyPen(Raster& raster, const ArtFrame& frame, const VehicleDef& d)
    : r(raster),
      f(frame),
      def(d),
      L(d.chassisLength),
      Hc(d.chassisHeight),
      xb(-d.chassisLength / 2),
      xf(d.chassisLength / 2),
      yb(-d.chassisHeight / 2),
      yt(d.chassisHeight / 2),
      cL(d.cabinLength),
      cH(d.cabinHeight),
      bw(d.bedWall),
      ow(std::max(1.5f, frame.L(0.035f))),
      body(ArtAlpha(d.bodyColor, 1)),
      cabin(ArtAlpha(d.cabinColor, 1)) {}

// The steep step between 0.45 and 0.55 gives the metal its horizon line: for rows 100 to 200 it
// falls between rows 145 and 155.
RasterPaint ArtChromePaint(float yTop, float yBottom) {
  return RasterPaint::Linear(
      {0, yTop}, {0, yBottom},
      {{0, ArtRgb(0xf6f8fa)}, {0.45f, ArtRgb(0xb4bcc4)}, {0.55f, ArtRgb(0x8a949e)}, {1, ArtRgb(0xd4dadf)}});
}

void BodyPen::Chassis(float radius) {
  const float bevel = BodyShapesOf(def).noseBevel;
  // Only the lower front corner is bevelled. The shape is kept in the pen because Wells and the
  // hauler's deck and stripes clip to it later.
  chassis = ArtShape::RoundedPolygon(f.Points({{xb, yb}, {xf - bevel, yb}, {xf, yb + bevel}, {xf, yt}, {xb, yt}}),
                                     f.L(radius));
  const float top = Y(yt), bottom = Y(yb);
  r.FillOutlined(chassis, RasterPaint::Linear({0, top}, {0, bottom}, ArtShade(body, 0.18f), ArtShade(body, -0.22f)),
                 ArtInk(), ow);
  // A crisp highlight along the top edge and a soft shadow at the bottom.
  const CoverageMask inside = chassis.Mask(W(), H(), -ow / 2);
  // Clipped to the inset mask so that the highlight cannot paint over the ink outline.
  r.Fill(f.Box({xb + 0.06f, yt - 0.07f}, {xf - 0.08f, yt - 0.045f}, 0.012f).Mask(W(), H()).Intersect(inside),
         Color{1, 1, 1, 0.35f});
  r.FillAtop(inside, RasterPaint::Linear({0, Y(yb + 0.12f)}, {0, bottom}, Color{0, 0, 0, 0}, Color{0, 0, 0, 0.25f}));
}

// Needs Chassis first: until then the stored shape is a circle of radius zero, and the clip would
// leave no well to see.
void BodyPen::Wells() const {
  const CoverageMask inside = chassis.Mask(W(), H(), -ow / 2);
  for (const WheelDef* w : {&def.front, &def.back}) {
    const Vector2 c = f.P(w->x, w->y);
    const float rr = f.L(w->radius + 0.05f);
    r.Fill(ArtShape::Circle(c, rr).Mask(W(), H()).Intersect(inside), ArtMix(ArtShade(body, -0.7f), ArtInk(), 0.5f));
    // The fender's lip: a lighter arc just above the well, then the ink edge.
    r.Fill(ArtShape::Ring(c, rr + f.L(0.035f), rr).Mask(W(), H()).Intersect(inside), ArtShade(body, 0.25f));
    // Drawn last and centred on the well's radius, so it covers the join between the dark well and
    // the lip.
    r.Fill(ArtShape::Ring(c, rr + ow * 0.5f, rr - ow * 0.5f).Mask(W(), H()).Intersect(inside), ArtInk());
  }
}

void BodyPen::Tailgate(Color color) const {
  // The gate starts 0.05 m below the deck, so the chassis painted afterwards hides its lower edge.
  const ArtShape gate = f.Box({xb, yt - 0.05f}, {xb + kTailgateThickness, yt + bw}, {0.03f, 0.03f, 0, 0});
  ArtPaintPart(r, gate, color, ow, Y(yt + bw), Y(yt), 0.35f, 0.2f);
}

void BodyPen::BedSide(float heightFraction) const {
  const float top = yt + bw * heightFraction;
  // Reaches 0.05 m past the cabin's back so that no gap opens between bed and cab.
  const ArtShape side = f.Box({xb + 0.04f, yt - 0.05f}, {xf - cL + 0.05f, top}, 0.02f);
  ArtPaintPart(r, side, ArtShade(body, -0.12f), ow, Y(top), Y(yt), 0.3f, 0.25f);
  r.Fill(f.Box({xb + 0.08f, top - 0.04f}, {xf - cL, top - 0.02f}, 0.01f).Mask(W(), H()), Color{1, 1, 1, 0.3f});
}

void BodyPen::Bumper(bool front, bool chunky) const {
  const float depth = chunky ? 0.14f : 0.08f, tall = chunky ? 0.2f : 0.14f;
  // Both ends overlap the body by 0.1 m and stick out by the depth: a chunky front bumper spans xf
  // - 0.1 to xf + 0.14.
  const float x0 = front ? xf - 0.1f : xb - depth, x1 = front ? xf + depth : xb + 0.1f;
  // At the back the bumper wraps the bottom corner; at the front it sits on
  // the nose, above the bevel.
  const float y0 = front ? yb + BodyShapesOf(def).noseBevel - tall * 0.3f : yb - (chunky ? 0.06f : 0.03f);
  const ArtShape bumper = f.Box({x0, y0}, {x1, y0 + tall}, chunky ? 0.03f : 0.05f);
  if (chunky) {
    ArtPaintPart(r, bumper, ArtRgb(0x4a4e56), ow, Y(y0 + tall), Y(y0), 0.3f, 0.3f);
    for (float bx : {x0 + (x1 - x0) * 0.3f, x0 + (x1 - x0) * 0.7f})
      r.FillOutlined(ArtShape::Circle(f.P(bx, y0 + tall / 2), f.L(0.018f)), ArtRgb(0x9aa2aa), ArtInk(), ow * 0.5f);
  } else {
    r.FillOutlined(bumper, ArtChromePaint(Y(y0 + tall), Y(y0)), ArtInk(), ow);
  }
}

void BodyPen::Headlight(Vector2 c, float radius, bool round) const {
  const Vector2 p = f.P(c);
  const float rr = f.L(radius);
  // The lamp that is not round is narrower than it is tall: a radius of 0.06 m gives 0.084 m by
  // 0.12 m.
  const ArtShape lamp = round
                            ? ArtShape::Circle(p, rr)
                            : ArtShape::RoundRect({p.x - rr * 0.7f, p.y - rr}, {p.x + rr * 0.7f, p.y + rr}, rr * 0.5f);
  r.FillOutlined(lamp,
                 RasterPaint::Radial({p.x - rr * 0.3f, p.y - rr * 0.3f}, rr * 1.4f, ArtRgb(0xffffff), ArtRgb(0xffd45a)),
                 ArtInk(), ow * 0.8f);
  r.Fill(ArtShape::Circle({p.x - rr * 0.3f, p.y - rr * 0.35f}, rr * 0.28f), Color{1, 1, 1, 0.9f});
}

void BodyPen::TailLight() const {
  const ArtShape lamp = f.Box({xb - 0.015f, yt - 0.17f}, {xb + 0.05f, yt - 0.05f}, 0.02f);
  r.FillOutlined(lamp, RasterPaint::Linear({0, Y(yt - 0.05f)}, {0, Y(yt - 0.17f)}, ArtRgb(0xff7a6a), ArtRgb(0xb8161e)),
                 ArtInk(), ow * 0.8f);
}

void BodyPen::LowerTone(const ArtShape& shape, float belowY, Color color) const {
  const CoverageMask inside = shape.Mask(W(), H(), -ow / 2);
  // A rectangle over the full raster width from belowY to the last row; intersecting it with the
  // shape leaves just the lower part.
  const CoverageMask below = ArtShape::Polygon({{0, belowY},
                                                {static_cast<float>(W()), belowY},
                                                {static_cast<float>(W()), static_cast<float>(H())},
                                                {0, static_cast<float>(H())}})
                                 .Mask(W(), H());
  r.Fill(inside.Intersect(below), color);
  r.Fill(ArtShape::Capsule({0, belowY}, {static_cast<float>(W()), belowY}, ow * 0.35f).Mask(W(), H()).Intersect(inside),
         ArtInk());
}

void BodyPen::Seam(std::vector<Vector2> points) const {
  r.Fill(ArtShape::Line(std::move(points), std::max(1.0f, ow * 0.4f)).Mask(W(), H()), ArtAlpha(ArtInk(), 0.7f));
}

float BodyPen::DoorBottom() const {
  float bottom = yb + 0.07f;
  // A wheel counts when its span overlaps the cabin's. With yb at -0.25, a wheel at y -0.3 with
  // radius 0.4 lifts the door's end from -0.18 to 0.22.
  for (const WheelDef* w : {&def.front, &def.back})
    if (w->x + w->radius > xf - cL && w->x - w->radius < xf) bottom = std::max(bottom, w->y + w->radius + 0.12f);
  // The cap, a tenth of the cabin height above the deck, stops a large wheel from pushing the
  // door's end up into the window.
  return std::min(bottom, yt + 0.1f * cH);
}

void BodyPen::Door(float u0, float u1, float v) const {
  const float bottom = DoorBottom();
  const ArtShape door = ArtShape::RoundedPolygon(
      {C(u0, v), f.P(xf - cL + u0 * cL, bottom), f.P(xf - cL + u1 * cL, bottom), C(u1, v)}, f.L(0.04f));
  // The clip starts 0.01 m below the beltline and cuts off the outline's top side, leaving the two
  // sides and the bottom as the seam.
  r.Fill(door.OutlineMask(W(), H(), std::max(1.0f, ow * 0.4f))
             .Intersect(ArtShape::Polygon({f.P(-1e3f, yt + v * cH - 0.01f), f.P(1e3f, yt + v * cH - 0.01f),
                                           f.P(1e3f, -1e3f), f.P(-1e3f, -1e3f)})
                            .Mask(W(), H())),
         ArtAlpha(ArtInk(), 0.7f));
}

// A style that matches none of the names is painted as a truck.
void DrawVehicleBody(Raster& r, const ArtFrame& frame, const VehicleDef& def) {
  BodyPen pen(r, frame, def);
  if (def.style == "van") {
    PaintVanBody(pen);
  } else if (def.style == "jeep") {
    PaintJeepBody(pen);
  } else if (def.style == "hauler") {
    PaintHaulerBody(pen);
  } else {
    PaintTruckBody(pen);
  }
}

ArtPicture PaintVehicleBody(const VehicleDef& def) {
  float left, right, bottom, top;
  BodyExtent(def, left, right, bottom, top);
  const float ppu = kWorldArtPixelsPerMetre;
  ArtPicture pic{Raster(Pixels(right - left, ppu), Pixels(top - bottom, ppu)), {}, ppu, {}};
  // Puts the chassis centre -left metres from the left edge and top metres below the upper edge,
  // so the whole extent starts at pixel 0, 0.
  const ArtFrame frame{ppu, {-left * ppu, top * ppu}};
  DrawVehicleBody(pic.raster, frame, def);
  // The chassis centre again, as fractions from the left and from the bottom: a bottom of -0.5 and
  // a top of 1.5 give a pivot height of 0.25.
  pic.pivot = {-left / (right - left), -bottom / (top - bottom)};
  return pic;
}

ArtPicture PaintWheel(const VehicleDef& def) {
  const float ppu = kWorldArtPixelsPerMetre;
  // The front wheel sets the size of the one wheel sprite. There is no margin, as DrawWheel keeps
  // its outline within the radius it is given.
  const int side = Pixels(2 * def.front.radius, ppu);
  ArtPicture pic{Raster(side, side), {0.5f, 0.5f}, ppu, {}};
  const float half = static_cast<float>(side) / 2;
  DrawWheel(pic.raster, {half, half}, half, def.style, def.bodyColor, std::max(1.5f, ppu * 0.03f));
  return pic;
}

ArtPicture PaintVehicleIcon(const VehicleDef& def) {
  constexpr int kW = 256, kH = 160;
  float left, right, bottom, top;
  BodyExtent(def, left, right, bottom, top);
  // The body's extent ignores the wheels, which can hang below or beyond it, so it is widened here
  // before the scale is chosen.
  for (const WheelDef* w : {&def.front, &def.back}) {
    bottom = std::min(bottom, w->y - w->radius - 0.05f);
    left = std::min(left, w->x - w->radius - 0.05f);
    right = std::max(right, w->x + w->radius + 0.05f);
  }
  // The tighter direction wins, with 4 pixels spare on each side: an extent of 5 m by 2 m gives
  // min(49.6, 76) = 49.6 pixels per metre.
  const float ppu = std::min((kW - 8) / (right - left), (kH - 8) / (top - bottom));
  ArtPicture pic{Raster(kW, kH), {0.5f, 0.5f}, kUiArtPixelsPerUnit, {}};
  // Maps the middle of the extent to the middle of the icon; the vertical term is added because
  // rows grow downward.
  const ArtFrame frame{ppu, {kW / 2.0f - (left + right) / 2 * ppu, kH / 2.0f + (top + bottom) / 2 * ppu}};
  // A soft shadow on the ground under the wheels.
  const float ground = frame.P(0, std::min(def.front.y - def.front.radius, def.back.y - def.back.radius)).y;
  // Painted before the body and wheels so that they cover it.
  pic.raster.Fill(
      ArtShape::Ellipse({kW / 2.0f, ground}, {(right - left) * ppu * 0.45f, 6}).Mask(kW, kH).Blurred(6, kW, kH),
      Color{0, 0, 0, 0.3f});
  DrawVehicleBody(pic.raster, frame, def);
  // The wheels go on after the body, over the wells it has painted.
  for (const WheelDef* w : {&def.front, &def.back})
    DrawWheel(pic.raster, frame.P(w->x, w->y), frame.L(w->radius), def.style, def.bodyColor,
              std::max(1.5f, ppu * 0.03f));
  return pic;
}
