#include "game/scenes/world_looks.h"

#include <cmath>

#include "platform/render/all.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// Draw order of the world, back to front.
constexpr int kSky = -100;
constexpr int kFarHills = -90;
constexpr int kGround = 0;
constexpr int kSurface = 1;
constexpr int kPickups = 5;
constexpr int kFinishPole = 6;
constexpr int kCrates = 9;
constexpr int kBody = 10;
constexpr int kWheels = 11;

engine::ShapeRenderer* Shape(GameObject& go, std::vector<Vector2> points, Color color, int order) {
  auto* shape = go.AddComponent<engine::ShapeRenderer>();
  shape->SetPoints(std::move(points));
  shape->SetColor(color);
  shape->SetSortingOrder(order);
  return shape;
}

std::vector<Vector2> Circle(float r, int n = 20) {
  std::vector<Vector2> pts;
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return pts;
}

std::vector<Vector2> Box(Vector2 min, Vector2 max) { return {min, {max.x, min.y}, max, {min.x, max.y}}; }

Color CoinColor(std::string_view tag) {
  if (tag == "Koin1") return Color::Rgb(184, 115, 51);
  if (tag == "Koin5") return Color::Rgb(205, 127, 50);
  if (tag == "Koin10") return Color::Rgb(192, 192, 200);
  if (tag == "Koin25") return Color::Rgb(240, 196, 40);
  if (tag == "Koin50") return Color::Rgb(250, 210, 60);
  return Color::Rgb(120, 190, 255);
}

}  // namespace

void AddBodyLook(GameObject& body, const VehicleDef& def) {
  const float L = def.chassisLength, H = def.chassisHeight;
  Shape(body, Box({-L / 2, -H / 2}, {L / 2, H / 2}), def.bodyColor, kBody);
  auto* cabin = GameObject::Create("Cabin Look", &body.transform());
  Shape(*cabin, Box({L / 2 - def.cabinLength, H / 2}, {L / 2, H / 2 + def.cabinHeight}), def.cabinColor, kBody);
}

void AddWheelLook(GameObject& wheel, const VehicleDef&, float radius) {
  Shape(wheel, Circle(radius), Color::Rgb(40, 40, 44), kWheels);
  auto* hub = GameObject::Create("Hub", &wheel.transform());
  Shape(*hub, Box({-radius * 0.5f, -radius * 0.12f}, {radius * 0.5f, radius * 0.12f}), Color::Rgb(200, 200, 205), kWheels);
}

void AddCrateLook(GameObject& box, float size) {
  Shape(box, Box({-size / 2, -size / 2}, {size / 2, size / 2}), Color::Rgb(176, 122, 66), kCrates);
}

float AddPickupLook(GameObject& pickup, std::string_view tag) {
  if (tag == "Fuel") {
    Shape(pickup, Box({-0.3f, -0.38f}, {0.3f, 0.38f}), Color::Rgb(220, 40, 40), kPickups);
    return 0.45f;
  }
  if (tag == "Berlian") {
    Shape(pickup, {{0, -0.35f}, {0.3f, 0.05f}, {0.15f, 0.25f}, {-0.15f, 0.25f}, {-0.3f, 0.05f}}, Color::Rgb(90, 200, 255),
          kPickups);
    return 0.35f;
  }
  Shape(pickup, Circle(0.32f), CoinColor(tag), kPickups);
  return 0.35f;
}

void AddFinishLook(GameObject& finish, float groundY) {
  auto* pole = GameObject::Create("Finish Pole", &finish.transform());
  const float base = groundY - finish.transform().position().y;
  Shape(*pole, Box({-0.08f, base}, {0.08f, base + 4.5f}), Color::Rgb(240, 240, 240), kFinishPole);
  auto* flag = GameObject::Create("Finish Flag", &finish.transform());
  Shape(*flag, Box({0.08f, base + 3.3f}, {1.5f, base + 4.4f}), Color::Rgb(20, 20, 20), kFinishPole);
}

void AddTerrainLook(GameObject& ground, const Terrain& terrain, const StageTheme& theme) {
  auto* fill = ground.AddComponent<engine::ShapeRenderer>();
  fill->SetArea(terrain.points(), -60);
  fill->SetColor(theme.ground);
  fill->SetSortingOrder(kGround);
  auto* strip = ground.AddComponent<engine::StripRenderer>();
  strip->SetPoints(terrain.points());
  strip->SetWidth(0.5f);
  strip->SetOffset(-0.2f);
  strip->SetColor(theme.surface);
  strip->SetSortingOrder(kSurface);
}

void AddBackdrop(GameObject& camera, const StageTheme& theme, float levelLength) {
  (void)levelLength;
  auto* sky = GameObject::Create("Sky", &camera.transform());
  auto* shape = Shape(*sky, Box({-40, -25}, {40, 25}), Color::White(), kSky);
  shape->SetVertexColors({theme.skyBottom, theme.skyBottom, theme.skyTop, theme.skyTop});
  auto* hills = GameObject::Create("Far Hills", &camera.transform());
  std::vector<Vector2> pts;
  for (int i = 0; i <= 40; ++i) {
    const float x = -40 + 2.0f * static_cast<float>(i);
    pts.push_back({x, -3 + 1.5f * std::sin(x * 0.35f) + 0.8f * std::sin(x * 0.9f + 1)});
  }
  pts.push_back({40, -25});
  pts.push_back({-40, -25});
  Shape(*hills, std::move(pts), theme.hills, kFarHills);
}
