#pragma once
// The painters behind game_art.h: each makes one finished picture (canvas,
// pivot, scale and 9-slice borders) that the cache then turns into a sprite.
#include <string_view>

#include "game/art/art_frame.h"
#include "game/art/game_art.h"
#include "game/art/raster.h"
#include "platform/render/sprite.h"

struct ArtPicture {
  Raster raster;
  engine::Vector2 pivot{0.5f, 0.5f};
  float ppu = kUiArtPixelsPerUnit;
  engine::SpriteBorder border{};
};

// Vehicles (vehicle_painter.cpp, vehicle_styles.cpp, wheel_painter.cpp).
ArtPicture PaintVehicleBody(const VehicleDef& def);
ArtPicture PaintWheel(const VehicleDef& def);
ArtPicture PaintVehicleIcon(const VehicleDef& def);
// The body drawn in `frame` (metres from the body origin).
void DrawVehicleBody(Raster& r, const ArtFrame& frame, const VehicleDef& def);
// A tyre and rim of `radius` pixels; `accent` colours the rim's ring.
void DrawWheel(Raster& r, engine::Vector2 centre, float radius, std::string_view style, engine::Color accent,
               float outline);

// Cargo and pickups (pickup_painter.cpp, finish_painter.cpp).
ArtPicture PaintCrate(float size);
ArtPicture PaintCoin(int value);
ArtPicture PaintGem();
ArtPicture PaintFuelCan();
ArtPicture PaintFinishFlag();
ArtPicture PaintFinishPost();
ArtPicture PaintFinishBanner();
void DrawCoin(Raster& r, engine::Vector2 centre, float radius, int value, float outline);
void DrawGem(Raster& r, engine::Vector2 centre, float size, float outline);
void DrawJerrycan(Raster& r, engine::Vector2 centre, float height, engine::Color color, float outline);

// Interface (control_icons.cpp, item_icons.cpp, hud_painter.cpp, gauge_painter.cpp).
ArtPicture PaintIcon(UiIcon icon);
bool PaintControlIcon(UiIcon icon, Raster& r);  // false when `icon` is not a control
void PaintItemIcon(UiIcon icon, Raster& r);
ArtPicture PaintPanel();
ArtPicture PaintButton(ButtonLook look);
ArtPicture PaintGasPedal();
ArtPicture PaintBrakePedal();
ArtPicture PaintGaugeFace(GaugeKind kind);
ArtPicture PaintGaugeNeedle();
ArtPicture PaintFuelGaugeFrame();
ArtPicture PaintBarFill();
ArtPicture PaintBarTrack();
ArtPicture PaintProgressFill();
ArtPicture PaintSpinner();
void DrawFuelPump(Raster& r, engine::Vector2 centre, float height, float outline);

// Scenery (scenery_painter.cpp, hills_painter.cpp).
ArtPicture PaintStageIcon(const StageDef& stage);
ArtPicture PaintSky(const StageDef& stage);
ArtPicture PaintCloud(int variant);
ArtPicture PaintHills(const StageDef& stage, int layer);
Raster PaintSurface(const StageDef& stage);
