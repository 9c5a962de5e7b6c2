// The four looks of a vehicle body, each drawn over the same boxes: the truck
// a two-tone pickup with a rounded cab, the van a tall boxy cab with a band of
// side windows, the jeep open with a roll bar, chunky bumpers and a spare
// wheel, the hauler a long flatbed with a stacked cab and an exhaust stack.
#include "game/art/vehicle_styles.h"

#include <cmath>

#include "game/art/art_painters.h"

using engine::Color;
using engine::Vector2;

namespace {

ArtShape CabShape(const BodyPen& p, std::initializer_list<Vector2> uv, float roundMetres) {
  std::vector<Vector2> pts;
  for (Vector2 q : uv) pts.push_back(p.C(q.x, q.y));
  return ArtShape::RoundedPolygon(pts, p.f.L(roundMetres));
}

ArtShape Pane(const BodyPen& p, std::initializer_list<Vector2> uv, float roundMetres) {
  return CabShape(p, uv, roundMetres);
}

void Handle(const BodyPen& p, float u, float v) {
  const Vector2 c = p.C(u, v);
  const float w = p.f.L(0.09f), h = p.f.L(0.025f);
  p.r.FillOutlined(ArtShape::RoundRect({c.x - w / 2, c.y - h / 2}, {c.x + w / 2, c.y + h / 2}, h / 2), ArtRgb(0xd8dde2),
                   ArtInk(), p.ow * 0.6f);
}

}  // namespace

void PaintTruckBody(BodyPen& p) {
  p.Tailgate(ArtShade(p.body, -0.1f));
  p.BedSide(0.55f);
  const ArtShape cab = CabShape(p, {{0, -0.2f}, {0, 1}, {0.55f, 1}, {0.72f, 0.5f}, {1, 0.42f}, {1, -0.2f}}, 0.11f);
  ArtPaintPart(p.r, cab, p.cabin, p.ow, p.C(0, 1).y, p.C(0, 0).y, 0.3f, 0.15f);
  p.LowerTone(cab, p.C(0, 0.47f).y, p.body);
  ArtPaintGlass(p.r, Pane(p, {{0.09f, 0.56f}, {0.09f, 0.88f}, {0.5f, 0.88f}, {0.63f, 0.56f}}, 0.04f), p.ow * 0.7f,
                p.C(0, 0.88f).y, p.C(0, 0.56f).y);
  p.Chassis(0.07f);
  p.Wells();
  // The door: a seam from under the window down through the body.
  p.Door(0.05f, 0.68f, 0.47f);
  Handle(p, 0.58f, 0.36f);
  p.Headlight({p.xf - 0.05f, p.yt + 0.22f * p.cH}, 0.06f, false);
  p.r.FillOutlined(p.f.Box({p.xf - 0.05f, p.yt - 0.12f}, {p.xf + 0.005f, p.yt - 0.05f}, 0.015f), ArtRgb(0xffa23a),
                   ArtInk(), p.ow * 0.7f);
  p.TailLight();
  p.Bumper(true, false);
  p.Bumper(false, false);
}

void PaintVanBody(BodyPen& p) {
  p.Tailgate(ArtShade(p.body, -0.1f));
  p.BedSide(0.45f);
  const ArtShape cab = CabShape(p, {{0, -0.2f}, {0, 1}, {0.8f, 1}, {0.96f, 0.58f}, {1, 0.5f}, {1, -0.2f}}, 0.13f);
  ArtPaintPart(p.r, cab, p.cabin, p.ow, p.C(0, 1).y, p.C(0, 0).y, 0.3f, 0.15f);
  p.LowerTone(cab, p.C(0, 0.3f).y, p.body);
  // A stripe in the body colour under the windows.
  const CoverageMask inside = cab.Mask(p.W(), p.H(), -p.ow / 2);
  p.r.Fill(ArtShape::Polygon({p.C(-0.1f, 0.44f), p.C(1.1f, 0.44f), p.C(1.1f, 0.49f), p.C(-0.1f, 0.49f)})
               .Mask(p.W(), p.H())
               .Intersect(inside),
           ArtShade(p.body, 0.1f));
  // The side window band, split by pillars.
  const ArtShape band = Pane(p, {{0.05f, 0.56f}, {0.05f, 0.88f}, {0.79f, 0.88f}, {0.93f, 0.56f}}, 0.05f);
  ArtPaintGlass(p.r, band, p.ow * 0.7f, p.C(0, 0.88f).y, p.C(0, 0.56f).y);
  for (float u : {0.3f, 0.56f}) {
    const ArtShape pillar =
        ArtShape::Polygon({p.C(u, 0.5f), p.C(u + 0.045f, 0.5f), p.C(u + 0.045f, 0.95f), p.C(u, 0.95f)});
    p.r.Fill(pillar.Mask(p.W(), p.H()).Intersect(band.Mask(p.W(), p.H(), p.ow * 0.35f)), p.cabin);
    p.Seam({p.C(u, 0.56f), p.C(u, 0.88f)});
    p.Seam({p.C(u + 0.045f, 0.56f), p.C(u + 0.045f, 0.88f)});
  }
  p.Chassis(0.07f);
  p.Wells();
  // A sliding door's seam and its rail.
  p.Door(0.06f, 0.58f, 0.52f);
  Handle(p, 0.5f, 0.38f);
  p.Headlight({p.xf - 0.04f, p.yt + 0.36f * p.cH}, 0.065f, false);
  p.TailLight();
  p.Bumper(true, false);
  p.Bumper(false, false);
}

void PaintJeepBody(BodyPen& p) {
  const Color steel = ArtRgb(0x3e434a);
  // The roll bar and the seat are behind the tub's side.
  const std::vector<Vector2> hoop{p.C(0.04f, 0.15f), p.C(0.08f, 0.95f), p.C(0.44f, 0.97f), p.C(0.5f, 0.15f)};
  const std::vector<Vector2> brace{p.C(0.08f, 0.93f), p.C(0.3f, 0.15f)};
  for (const auto* tube : {&brace, &hoop}) {
    p.r.Fill(ArtShape::Line(*tube, p.f.L(0.07f) + p.ow).Mask(p.W(), p.H()), ArtInk());
    p.r.Fill(ArtShape::Line(*tube, p.f.L(0.07f)).Mask(p.W(), p.H()),
             RasterPaint::Linear(p.C(0, 1), p.C(0, 0), ArtShade(steel, 0.4f), steel));
  }
  const ArtShape seat = CabShape(p, {{0.3f, 0.1f}, {0.42f, 0.62f}, {0.53f, 0.62f}, {0.5f, 0.1f}}, 0.04f);
  ArtPaintPart(p.r, seat, p.cabin, p.ow, p.C(0, 0.62f).y, p.C(0, 0.1f).y, 0.3f, 0.3f);
  p.r.Fill(ArtShape::Capsule(p.C(0.66f, 0.3f), p.C(0.6f, 0.5f), p.f.L(0.025f)), ArtInk());
  p.r.FillOutlined(ArtShape::Ellipse(p.C(0.6f, 0.52f), {p.f.L(0.025f), p.f.L(0.08f)}), steel, ArtInk(), p.ow * 0.6f);
  p.Tailgate(ArtShade(p.body, -0.1f));
  // The tub: high sides with a dip for the door, a hood at the front.
  const ArtShape tub = CabShape(p,
                                {{-0.05f, -0.2f},
                                 {-0.05f, 0.3f},
                                 {0.22f, 0.3f},
                                 {0.3f, 0.16f},
                                 {0.52f, 0.16f},
                                 {0.6f, 0.34f},
                                 {1, 0.34f},
                                 {1, -0.2f}},
                                0.06f);
  ArtPaintPart(p.r, tub, p.body, p.ow, p.C(0, 0.34f).y, p.C(0, 0).y, 0.3f, 0.15f);
  // The windscreen: a slanted frame in the body colour around its glass.
  const ArtShape screen = CabShape(p, {{0.64f, 0.3f}, {0.74f, 0.3f}, {0.64f, 0.9f}, {0.55f, 0.9f}}, 0.02f);
  ArtPaintPart(p.r, screen, ArtShade(p.body, 0.05f), p.ow, p.C(0, 0.9f).y, p.C(0, 0.3f).y, 0.3f, 0.1f);
  ArtPaintGlass(p.r, CabShape(p, {{0.67f, 0.36f}, {0.7f, 0.36f}, {0.61f, 0.84f}, {0.585f, 0.84f}}, 0.01f), p.ow * 0.5f,
                p.C(0, 0.84f).y, p.C(0, 0.36f).y);
  p.BedSide(0.5f);
  p.Chassis(0.05f);
  p.Wells();
  p.Headlight({p.xf - 0.09f, p.yt + 0.2f * p.cH}, 0.07f, true);
  p.TailLight();
  p.Bumper(true, true);
  p.Bumper(false, true);
  // The spare wheel hangs on the tailgate.
  const float sr = std::min(kVehicleArtMargin - 0.02f, 0.5f * (p.bw + p.Hc));
  DrawWheel(p.r, p.f.P(p.xb + 0.02f, p.yt + 0.04f), p.f.L(sr), "jeep", p.body, p.ow * 0.8f);
}

void PaintHaulerBody(BodyPen& p) {
  const float x0 = p.xf - p.cL;
  // The exhaust stack rises just behind the cab, a little above its roof.
  const float sx = x0 - 0.07f, stackTop = p.yt + p.cH + 0.12f;
  const ArtShape stack = p.f.Box({sx - 0.04f, p.yt - 0.05f}, {sx + 0.04f, stackTop}, 0.02f);
  p.r.FillOutlined(stack,
                   RasterPaint::Linear(p.f.P(sx - 0.04f, 0), p.f.P(sx + 0.04f, 0),
                                       {{0, ArtRgb(0x8a949e)}, {0.35f, ArtRgb(0xf6f8fa)}, {1, ArtRgb(0x7a848e)}}),
                   ArtInk(), p.ow);
  const ArtShape flap = ArtShape::Polygon({p.f.P(sx - 0.05f, stackTop), p.f.P(sx + 0.07f, stackTop + 0.04f),
                                           p.f.P(sx + 0.07f, stackTop + 0.015f), p.f.P(sx - 0.05f, stackTop - 0.03f)});
  p.r.FillOutlined(flap, ArtRgb(0x5a626a), ArtInk(), p.ow * 0.7f);
  for (int i = 0; i < 4; ++i) {
    const float y = p.yt + p.cH * (0.3f + 0.1f * static_cast<float>(i));
    p.r.Fill(ArtShape::Capsule(p.f.P(sx - 0.02f, y), p.f.P(sx + 0.02f, y), p.f.L(0.008f)), ArtAlpha(ArtInk(), 0.6f));
  }
  p.Tailgate(ArtShade(p.body, -0.05f));
  // The cab: a tall box with a flat front, and a roof fairing stacked on top.
  const ArtShape fairing = CabShape(p, {{0.04f, 0.7f}, {0.2f, 1}, {0.9f, 1}, {0.97f, 0.7f}}, 0.06f);
  ArtPaintPart(p.r, fairing, ArtShade(p.cabin, 0.12f), p.ow, p.C(0, 1).y, p.C(0, 0.7f).y, 0.3f, 0.2f);
  const ArtShape cab = CabShape(p, {{0, -0.2f}, {0, 0.74f}, {1, 0.74f}, {1, -0.2f}}, 0.07f);
  ArtPaintPart(p.r, cab, p.cabin, p.ow, p.C(0, 0.74f).y, p.C(0, 0).y, 0.3f, 0.2f);
  const CoverageMask inside = cab.Mask(p.W(), p.H(), -p.ow / 2);
  p.r.Fill(ArtShape::Polygon({p.C(-0.1f, 0.2f), p.C(1.1f, 0.2f), p.C(1.1f, 0.3f), p.C(-0.1f, 0.3f)})
               .Mask(p.W(), p.H())
               .Intersect(inside),
           p.body);
  ArtPaintGlass(p.r, Pane(p, {{0.5f, 0.4f}, {0.5f, 0.66f}, {0.93f, 0.66f}, {0.93f, 0.4f}}, 0.04f), p.ow * 0.7f,
                p.C(0, 0.66f).y, p.C(0, 0.4f).y);
  ArtPaintGlass(p.r, Pane(p, {{0.1f, 0.46f}, {0.1f, 0.64f}, {0.3f, 0.64f}, {0.3f, 0.46f}}, 0.03f), p.ow * 0.7f,
                p.C(0, 0.64f).y, p.C(0, 0.46f).y);
  p.Door(0.45f, 0.97f, 0.71f);
  Handle(p, 0.55f, 0.33f);
  // Marker lights along the fairing.
  for (float u : {0.35f, 0.5f, 0.65f, 0.8f})
    p.r.FillOutlined(ArtShape::Circle(p.C(u, 0.93f), p.f.L(0.018f)), ArtRgb(0xffb43a), ArtInk(), p.ow * 0.5f);
  p.Chassis(0.05f);
  // The flatbed's deck of planks along the chassis top, behind the cab.
  const CoverageMask chassisInside = p.chassis.Mask(p.W(), p.H(), -p.ow / 2);
  const ArtShape deck = p.f.Box({p.xb, p.yt - 0.09f}, {x0, p.yt});
  p.r.Fill(deck.Mask(p.W(), p.H()).Intersect(chassisInside),
           RasterPaint::Linear(p.f.P(0, p.yt), p.f.P(0, p.yt - 0.09f), ArtRgb(0xc8904e), ArtRgb(0x8a5a2c)));
  for (float x = p.xb + 0.3f; x < x0; x += 0.3f) p.Seam({p.f.P(x, p.yt), p.f.P(x, p.yt - 0.09f)});
  p.Seam({p.f.P(p.xb, p.yt - 0.09f), p.f.P(x0, p.yt - 0.09f)});
  // A chrome fuel tank just behind the cab, strapped to the frame.
  const float tx1 = std::min(x0 - 0.05f, p.def.front.x - p.def.front.radius - 0.1f);
  const float tx0 = std::max(tx1 - 1.0f, p.def.back.x + p.def.back.radius + 0.15f);
  if (tx1 - tx0 > 0.3f) {
    const float ty0 = p.yb + 0.03f, ty1 = p.yt - 0.12f;
    const ArtShape tank = p.f.Box({tx0, ty0}, {tx1, ty1}, (ty1 - ty0) / 2);
    p.r.FillOutlined(tank, ArtChromePaint(p.Y(ty1), p.Y(ty0)), ArtInk(), p.ow);
    const CoverageMask tankInside = tank.Mask(p.W(), p.H(), -p.ow / 2);
    for (float x : {tx0 + 0.2f, tx1 - 0.2f}) {
      p.r.Fill(p.f.Box({x - 0.035f, ty0}, {x + 0.035f, ty1}).Mask(p.W(), p.H()).Intersect(tankInside),
               ArtRgb(0x3a3a44));
      p.r.Fill(p.f.Box({x - 0.035f, ty1 - 0.03f}, {x + 0.035f, ty1}).Mask(p.W(), p.H()).Intersect(tankInside),
               ArtRgb(0x6a6a74));
    }
  }
  // Hazard stripes at the back end.
  const CoverageMask rear =
      p.f.Box({p.xb, p.yb}, {p.xb + 0.32f, p.yt - 0.1f}).Mask(p.W(), p.H()).Intersect(chassisInside);
  for (int i = -2; i < 6; ++i) {
    const float x = p.xb + 0.1f * static_cast<float>(i);
    p.r.Fill(ArtShape::Polygon({p.f.P(x, p.yb), p.f.P(x + 0.05f, p.yb), p.f.P(x + 0.2f, p.yt), p.f.P(x + 0.15f, p.yt)})
                 .Mask(p.W(), p.H())
                 .Intersect(rear),
             ArtInk());
  }
  p.Wells();
  p.Headlight({p.xf - 0.05f, p.yt - 0.1f}, 0.06f, false);
  p.TailLight();
  p.Bumper(true, false);
  p.Bumper(false, false);
}
