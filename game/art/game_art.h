#pragma once
// The game's pictures, painted in code the first time each is asked for and
// shared after that (there are no image files). World pictures have their
// pixels per unit set so that Sprite::size() is in metres and the pivot is
// where the level builder puts the object; UI pictures are square-pixelled
// sprites for Images. The same request always paints the same bytes; the
// whole set takes about a tenth of a second, and a level needs only part of it.
// The cache lives as long as the process (engine::ResetRun keeps it: the
// pictures never change). Main thread.
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "game/content/content.h"
#include "platform/core/math.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

// About 50 screen pixels fall on a metre at 1280x720 with an orthographic size
// of 7; world pictures are painted at twice that to stay crisp.
inline constexpr float kWorldArtPixelsPerMetre = 100.0f;
// Pickups and crates are small on screen, so they get more pixels to keep the
// coin numbers and the wood grain sharp.
inline constexpr float kPickupArtPixelsPerMetre = 200.0f;
inline constexpr float kUiArtPixelsPerUnit = 100.0f;

// ---- Vehicles -------------------------------------------------------------

// The body's physics shapes in metres from the body origin, as the picture is
// drawn to them: the chassis slab centred on the origin with its front bottom
// corner cut off at 45 degrees (so it slides up a steep rise), the cabin on
// top of it at the front (+x) end, the tailgate on top of it at the back end.
struct VehicleBodyShapes {
  engine::Vector2 chassisMin, chassisMax;
  float noseBevel = 0;  // metres cut from the chassis's front bottom corner, along each side
  engine::Vector2 cabinMin, cabinMax;
  engine::Vector2 tailgateMin, tailgateMax;
};
inline constexpr float kTailgateThickness = 0.12f;  // metres along x
inline constexpr float kChassisNoseBevel = 0.18f;
VehicleBodyShapes BodyShapesOf(const VehicleDef& def);
// Room around the body's boxes inside its sprite, on every side, for the
// bumpers, lights, outline, spare wheel and exhaust stack.
inline constexpr float kVehicleArtMargin = 0.25f;

// Pivot at the body origin (the chassis centre); size is the boxes' extent
// plus kVehicleArtMargin on each side. Wheels are separate sprites drawn over it.
std::shared_ptr<engine::Sprite> VehicleBodySprite(const VehicleDef& def);
// A square of 2 x the front wheel's radius, pivot at the hub; turning the
// sprite turns the wheel (the rim's spokes show it).
std::shared_ptr<engine::Sprite> WheelSprite(const VehicleDef& def);
// The body on both wheels for the menu cards: 256 x 160 pixels, pivot centre.
std::shared_ptr<engine::Sprite> VehicleIconSprite(const VehicleDef& def);

// ---- Cargo, pickups and the finish ----------------------------------------

// A wooden crate `size` x `size` metres, pivot centre.
std::shared_ptr<engine::Sprite> CrateSprite(float size);

inline constexpr std::array<int, 6> kCoinValues = {1, 5, 10, 25, 50, 100};
// A coin showing its value, pivot centre; 0.6 m across, the 100 coin 0.8 m.
// A value not in kCoinValues logs a warning and gives null.
std::shared_ptr<engine::Sprite> CoinSprite(int value);
std::shared_ptr<engine::Sprite> GemSprite();      // 0.6 m, pivot centre
std::shared_ptr<engine::Sprite> FuelCanSprite();  // 0.55 x 0.7 m, pivot centre
// The picture of a level's pickup by its tag: "Koin1" .. "Koin100", "Berlian",
// "Fuel"; any other tag logs a warning and gives null.
std::shared_ptr<engine::Sprite> PickupSprite(std::string_view tag);

// A chequered flag on a 3 m pole, pivot at the foot of the pole.
std::shared_ptr<engine::Sprite> FinishFlagSprite();
// A chequered post 3 m tall, pivot at its foot; two of them carry the banner.
std::shared_ptr<engine::Sprite> FinishPostSprite();
// A "FINISH" banner 3 m wide with chequered edges, pivot centre.
std::shared_ptr<engine::Sprite> FinishBannerSprite();

// ---- Interface ------------------------------------------------------------

enum class UiIcon {
  StarFilled,
  StarEmpty,
  Padlock,
  Coin,
  Gem,
  FuelPump,
  FuelLow,  // the pump with a warning mark
  Pause,
  Play,
  Next,
  Restart,
  Home,
  Menu,
  Close,
  MusicOn,
  MusicOff,
  SoundOn,
  SoundOff,
  Settings,
  Engine,
  Suspension,
  FuelTank,
  Tire,
  Shop,
};
inline constexpr int kUiIconCount = static_cast<int>(UiIcon::Shop) + 1;
// 128 x 128 pixels, pivot centre. The controls (pause .. settings) are white
// with a soft shadow, for coloured buttons; the rest are in colour.
std::shared_ptr<engine::Sprite> IconSprite(UiIcon icon);

enum class ButtonLook { Green, Blue, Orange, Red, Grey };
// Rounded, 9-sliced (the borders keep the corners and the button's lip).
std::shared_ptr<engine::Sprite> PanelSprite();
std::shared_ptr<engine::Sprite> ButtonSprite(ButtonLook look);
// The pedals, pivot centre: a tall green ridged plate with an arrow, a wide red one.
std::shared_ptr<engine::Sprite> GasPedalSprite();
std::shared_ptr<engine::Sprite> BrakePedalSprite();

enum class GaugeKind { Speed, Rpm };
// A round dial, 256 pixels, pivot centre. Its scale runs clockwise from the
// needle turned +120 degrees (lower left, zero) to -120 (lower right, full):
// 0..120 for speed, 0..8 for revolutions with a red zone.
std::shared_ptr<engine::Sprite> GaugeFaceSprite(GaugeKind kind);
// Points up at rotation 0; the pivot is the hub at the needle's base.
std::shared_ptr<engine::Sprite> GaugeNeedleSprite();
// The fuel bar's frame with a pump badge at its left end and a clear window
// for the fill; 9-sliced so it stretches along x.
std::shared_ptr<engine::Sprite> FuelGaugeFrameSprite();
// A white glossy bar for slider fills (tinted by the Image colour), 9-sliced.
std::shared_ptr<engine::Sprite> BarFillSprite();
// The dark groove a bar fills, 9-sliced.
std::shared_ptr<engine::Sprite> BarTrackSprite();
// The loading bar's golden fill, 9-sliced.
std::shared_ptr<engine::Sprite> ProgressFillSprite();
// A white ring segment with a fading tail; spin it.
std::shared_ptr<engine::Sprite> SpinnerSprite();

// ---- Stages and scenery ---------------------------------------------------

enum class SurfaceStyle { Grass, Sand, Snow };
// From the stage's name (desert/sand, snow/ice), else from its surface colour.
SurfaceStyle SurfaceStyleOf(const StageDef& stage);
// A tiny landscape in the stage's colours for its card: 256 x 160 pixels.
std::shared_ptr<engine::Sprite> StageIconSprite(const StageDef& stage);
// The sky's vertical gradient, 20 m tall, pivot centre: stretch it over the view.
std::shared_ptr<engine::Sprite> SkySprite(const StageDef& stage);
inline constexpr int kCloudVariants = 3;
// A soft white cloud about 4 x 2 m, pivot centre; the variant wraps around.
std::shared_ptr<engine::Sprite> CloudSprite(int variant);
// A 20 x 5 m silhouette of hills that repeats seamlessly along x, pivot at
// the bottom centre: layer 0 the far pale range, 1 the nearer one with trees,
// cacti or pines. Other layers clamp to 0..1.
std::shared_ptr<engine::Sprite> HillsSprite(const StageDef& stage, int layer);
// The terrain's top band (grass tufts, sand ripples or snow), 256 x 64
// pixels, repeating along x; its top row is the outside of the ground. The
// terrain's edge belongs kSurfaceLineFraction of the way down: tufts and
// lumps stand above it, and below it the band fades into the ground colour.
inline constexpr float kSurfaceLineFraction = 0.3f;
std::shared_ptr<engine::Texture2D> SurfaceTexture(const StageDef& stage);

// ---- The whole set --------------------------------------------------------

// Every picture for these vehicles and stages plus every fixed one, each with
// a name (the surface textures as whole-texture sprites).
std::vector<std::shared_ptr<engine::Sprite>> AllGameArt(const GameContent& content);
// Forgets every cached picture; the next request paints afresh.
void ClearGameArtCache();
// How many pictures and textures are in memory (a warm-up is complete when a
// build adds none).
size_t GameArtInMemory();
