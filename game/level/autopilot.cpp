#include "game/level/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "game/driving/box_value.h"
#include "game/driving/cars.h"
#include "game/driving/health_bar.h"
#include "game/driving/score.h"
#include "game/level/finish.h"
#include "game/level/panel_finish.h"
#include "platform/adkits/presenter.h"
#include "platform/adkits/sandbox.h"
#include "platform/input/input.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/edge_collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

using engine::GameObject;
using engine::Vector2;

namespace {

constexpr int kGasPointer = 901;
constexpr int kBrakePointer = 902;
constexpr int kTapPointer = 903;
// Speeds of the careful drive, m/s: never slower than kSlowest (the tank
// would run dry), and over a bend of b per metre no faster than
// sqrt(kBendGrip * g / b), which keeps the wheels pressed to the road.
constexpr float kSlowest = 2.5f;
constexpr float kBendGrip = 0.7f;
// Braking starts this far (m/s) above the pace: late braking lets a descent
// run the vehicle up to a speed the bumps below it punish.
constexpr float kBrakeMargin = 0.6f;

// Two decimals are all a reader of the result line wants; the shortest form
// that reads back prints such a value as written (21.55, not 21.549999).
double Hundredths(double v) { return std::isfinite(v) ? std::round(v * 100) / 100 : 0; }

float SignedAngle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

// The outline of the level's ground in world space, left to right, while the
// autopilot looks at the road (null otherwise, or when the scene has none),
// and its points per metre on average.
const std::vector<Vector2>* g_ground = nullptr;
float g_groundPerMetre = 0;

// The segment of the outline under x (the index of its right end), walked to
// from `from`: the walk finds the same segment from anywhere, so a good start
// only saves steps.
size_t SegmentUnder(const std::vector<Vector2>& line, float x, size_t from) {
  const size_t last = line.size() - 1;
  size_t i = std::clamp<size_t>(from, 1, last);
  while (i > 1 && line[i - 1].x >= x) --i;
  while (i < last && line[i].x < x) ++i;
  return i;
}

// Where the points' average spacing puts x: on a road of even steps, the
// segment itself or the next.
size_t GuessSegment(const std::vector<Vector2>& line, float x) {
  const size_t last = line.size() - 1;
  const float guess = (x - line.front().x) * g_groundPerMetre;
  if (!(guess >= 1)) return 1;
  // Converted only when in range (an outline a few ulps long has an infinite density).
  return guess < static_cast<float>(last) ? static_cast<size_t>(guess) + 1 : last;
}

// The height of segment i at x, if it lies from 30 m under nearY to 10 m over it.
bool HeightOn(const std::vector<Vector2>& line, size_t i, float x, float nearY, float& y) {
  const Vector2 a = line[i - 1], b = line[i];
  const float h = a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x));
  if (!(h >= nearY - 30 && h <= nearY + 10)) return false;
  y = h;
  return true;
}

// Height of the ground at x, as a ray coming up from below would find it: from
// 30 m under nearY to 10 m over it. The ground never moves, so its outline is
// read instead of casting rays at it (a dozen a frame otherwise); a scene
// without a plain ground is felt for with the ray itself, which comes up from
// where nothing of the vehicle is, so the first thing it meets is the road.
bool GroundAt(float x, float nearY, float& y) {
  if (g_ground) {
    const std::vector<Vector2>& line = *g_ground;
    if (!(x >= line.front().x && x <= line.back().x)) return false;
    return HeightOn(line, SegmentUnder(line, x, GuessSegment(line, x)), x, nearY, y);
  }
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast({x, nearY - 30}, {0, 1}, 40);
  if (!hit || hit.rigidbody) return false;
  y = hit.point.y;
  return true;
}

// The level's ground as the autopilot senses it: the terrain line of the
// "Ground" object, when it is a plain static one whose points run left to
// right. Anything else leaves `out` empty, and the ray does the sensing.
void ReadGround(std::vector<Vector2>& out) {
  out.clear();
  const GameObject* ground = GameObject::Find("Ground");
  const auto* edge = ground ? ground->GetComponent<engine::EdgeCollider2D>() : nullptr;
  if (!edge || !edge->isActiveAndEnabled() || edge->isTrigger() || edge->attachedRigidbody()) return;
  const engine::Transform& t = ground->transform();
  for (Vector2 p : edge->points()) {
    const Vector2 w = t.TransformPoint(p + edge->offset());
    if (!std::isfinite(w.x) || !std::isfinite(w.y) || (!out.empty() && !(w.x > out.back().x))) {
      out.clear();
      return;
    }
    out.push_back(w);
  }
  if (out.size() < 2) out.clear();
}

// The driven vehicle's wheels, found by name once and remembered while the
// autopilot looks at the road (null otherwise).
Autopilot::Wheels* g_wheels = nullptr;

// Either wheel touching the ground (rays from the wheel centres straight down).
bool WheelsOnGround(const engine::GameObject& body) {
  static constexpr const char* kNames[] = {"Wheel Front", "Wheel Back"};
  for (int i = 0; i < 2; ++i) {
    engine::Transform* wheel = nullptr;
    const engine::CircleCollider2D* circle = nullptr;
    Autopilot::Wheel* known = g_wheels ? &(*g_wheels)[static_cast<size_t>(i)] : nullptr;
    if (GameObject* go = known ? known->object.get() : nullptr; go && go->transform().parent() == &body.transform()) {
      wheel = &go->transform();
      circle = known->circle.get();
    } else {
      wheel = body.transform().Find(kNames[i]);
      circle = wheel ? wheel->gameObject().GetComponent<engine::CircleCollider2D>() : nullptr;
      if (known) *known = {wheel ? &wheel->gameObject() : nullptr, circle};
    }
    if (!wheel) continue;
    const float r = circle ? circle->radius() : 0.5f;
    const engine::Vector3 c = wheel->position();
    float y = 0;
    if (GroundAt(c.x, c.y + 0.1f, y) && c.y - y < r + 0.12f) return true;
  }
  return false;
}

// The sharpest bend of the ground over the next stretch: the change of slope
// per metre, from heights taken every half metre and compared a metre apart.
// It counts in full where the road falls away (a crest lifts the vehicle off
// it) and half in a dip.
float BendAhead(float x, float nearY) {
  constexpr float kSpacing = 0.5f;
  constexpr int kFrom = -6, kTo = 24;  // from under the tailgate to twelve metres ahead
  float heights[kTo - kFrom + 1];
  if (g_ground) {
    // The heights GroundAt gives, the outline walked once from the back of
    // the stretch to its front.
    const std::vector<Vector2>& line = *g_ground;
    size_t segment = 0;
    for (int i = kFrom; i <= kTo; ++i) {
      const float at = x + kSpacing * static_cast<float>(i);
      if (!(at >= line.front().x && at <= line.back().x)) return 0;
      segment = SegmentUnder(line, at, i == kFrom ? GuessSegment(line, at) : segment);
      if (!HeightOn(line, segment, at, nearY + 5, heights[i - kFrom])) return 0;
    }
  } else {
    for (int i = kFrom; i <= kTo; ++i)
      if (!GroundAt(x + kSpacing * static_cast<float>(i), nearY + 5, heights[i - kFrom])) return 0;
  }
  float worst = 0;
  for (int i = 2; i + 2 <= kTo - kFrom; ++i) {
    const float bend = (heights[i + 2] - 2 * heights[i] + heights[i - 2]) / (4 * kSpacing * kSpacing);
    worst = std::max(worst, bend < 0 ? -bend : bend * 0.5f);
  }
  return worst;
}

engine::Button* LiveButton(const char* name) {
  GameObject* go = GameObject::Find(name);
  if (!go) return nullptr;
  auto* button = go->GetComponent<engine::Button>();
  return button && button->IsInteractable() ? button : nullptr;
}

bool ScreenPointOf(const char* name, Vector2& at) {
  engine::Button* button = LiveButton(name);
  if (!button) return false;
  auto* rt = button->gameObject().GetComponent<engine::RectTransform>();
  if (!rt) return false;
  at = rt->ScreenPoint();
  return true;
}

}  // namespace

void Autopilot::Start() {
  trace = std::getenv("CRATE_AUTOPILOT_TRACE") != nullptr;
  startTime = engine::Time::timeAsDouble();
  phase = engine::SceneManager::GetActiveScene().buildIndex == 0 ? Phase::Menu : Phase::Driving;
  if (phase == Phase::Menu && levelsPlayed > 0 && quitAtMenu) {
    phase = Phase::Done;
    engine::Engine::RequestQuit();
  }
}

void Autopilot::OnDisable() { ReleaseAll(); }

bool Autopilot::Tap(const char* buttonName) {
  Vector2 at;
  if (!ScreenPointOf(buttonName, at)) return false;
  engine::Input::QueuePointerDown(kTapPointer, at.x, at.y);
  engine::Input::QueuePointerUp(kTapPointer, at.x, at.y);
  return true;
}

void Autopilot::Hold(int pointerId, const char* buttonName, bool& held, bool want) {
  if (want == held) return;
  Vector2 at;
  if (!ScreenPointOf(buttonName, at)) {
    if (held) {
      engine::Input::QueuePointerUp(pointerId, 0, 0);
      held = false;
    }
    return;
  }
  if (want) {
    engine::Input::QueuePointerDown(pointerId, at.x, at.y);
  } else {
    engine::Input::QueuePointerUp(pointerId, at.x, at.y);
  }
  held = want;
}

void Autopilot::ReleaseAll() {
  Hold(kGasPointer, "Gas Pedal", gasHeld, false);
  Hold(kBrakePointer, "Brake Pedal", brakeHeld, false);
}

// A headless run's ads close by themselves; in a window a full-screen ad
// waits for its close control, which a player presses after a look (a
// rewarded one once its countdown has run out, so that it pays). Back is that
// control, and while the ad is up nothing else is pressed: the ad would take
// the press.
bool Autopilot::WatchAd() {
  using engine::adkits::Presenter;
  if (engine::adkits::Sandbox::headless() || !Presenter::covering()) {
    adSince = -1;
    return false;
  }
  const Presenter::View view = Presenter::Current();
  if (view.kind != Presenter::Kind::Ad) return true;  // the consent form is the player's to answer
  constexpr double kLook = 2.0;                       // as long as the headless viewer watches
  const double now = engine::Time::unscaledTime();
  if (adSince < 0) adSince = now;
  if (now - adSince >= kLook && view.countdown == 0) {
    engine::Input::QueueKeyDown(engine::Key::Escape);
    engine::Input::QueueKeyUp(engine::Key::Escape);
    adSince = now;  // once per look, should the first press not close it
  }
  return true;
}

void Autopilot::Update() {
  if (WatchAd()) return;
  if (phase == Phase::Driving && !groundRead) {
    groundRead = true;
    ReadGround(ground);
  }
  // The road is sensed through the ground's outline during this call only.
  struct Sensing {
    Sensing(const std::vector<Vector2>& ground, Wheels& wheels) {
      g_ground = ground.empty() ? nullptr : &ground;
      g_groundPerMetre =
          ground.empty() ? 0 : static_cast<float>(ground.size() - 1) / (ground.back().x - ground.front().x);
      g_wheels = &wheels;
    }
    ~Sensing() {
      g_ground = nullptr;
      g_groundPerMetre = 0;
      g_wheels = nullptr;
    }
    Sensing(const Sensing&) = delete;
    Sensing& operator=(const Sensing&) = delete;
  } sensing(ground, wheels);
  switch (phase) {
    case Phase::Menu:
      UpdateMenu();
      break;
    case Phase::Driving:
      UpdateDriving();
      break;
    case Phase::Results:
      UpdateResults();
      break;
    case Phase::Waiting:
    case Phase::Done:
      break;
  }
}

void Autopilot::UpdateMenu() {
  // A moment on the menu first, as a player would look before pressing play.
  if (engine::Time::timeAsDouble() - startTime < 1.0) return;
  if (Tap("Play")) phase = Phase::Waiting;
}

void Autopilot::UpdateDriving() {
  // The vehicle is looked up once, not every frame.
  const Cars* car = driven.get();
  if (!car || !drivenBody || !car->gameObject().activeInHierarchy() || car->gameObject().destroyed() ||
      !car->gameObject().CompareTag("Car")) {
    GameObject* body = GameObject::FindWithTag("Car");
    driven = body ? body->GetComponent<Cars>() : nullptr;
    drivenBody = body ? body->GetComponent<engine::Rigidbody2D>() : nullptr;
    car = driven.get();
  }
  if (!car) return;
  if (Finish::finish || Cars::dead) {
    ended = true;
    endTime = engine::Time::timeAsDouble();
    ReleaseAll();
    phase = Phase::Results;
    return;
  }
  Drive(*car);
}

void Autopilot::Drive(const Cars& car) {
  if (fullGas) {
    Hold(kGasPointer, "Gas Pedal", gasHeld, true);
    return;
  }
  const engine::GameObject& body = car.gameObject();
  const engine::Rigidbody2D* rb = drivenBody.get();
  if (!rb || &rb->gameObject() != &body) return;
  const Vector2 v = rb->velocity();
  const Vector2 pos = rb->position();
  const float tilt = SignedAngle(body.transform().rotationZ());
  const double now = engine::Time::timeAsDouble();

  // The road under the vehicle and ahead: how it climbs or falls. Like a
  // player's glance, it is taken a few times a second, not every frame.
  if (++roadAge >= 3) {
    roadAge = 0;
    float behind = 0, near = 0, far = 0;
    road.seen = GroundAt(pos.x, pos.y + 5, road.here) && GroundAt(pos.x - 1.5f, pos.y + 5, behind) &&
                GroundAt(pos.x + 4, pos.y + 8, near) && GroundAt(pos.x + 9, pos.y + 12, far);
    road.slopeHere = road.seen ? std::atan2(road.here - behind, 1.5f) * 57.3f : 0;
    road.slopeNear = road.seen ? std::atan2(near - road.here, 4.0f) * 57.3f : 0;
    road.slopeFar = road.seen ? std::atan2(far - near, 5.0f) * 57.3f : 0;
    road.bend = road.seen ? BendAhead(pos.x, pos.y) : 0;
  }
  const float here = road.here, slopeHere = road.slopeHere, slopeNear = road.slopeNear, slopeFar = road.slopeFar;
  const bool grounded = WheelsOnGround(body);
  // Pitch against the road: what tips the vehicle over, whatever the hill.
  const float pitch = tilt - slopeHere;

  // A gentle pace keeps the crates on board: slower where the road drops away
  // or turns sharply (a crest taken fast throws the vehicle into the air).
  float target = 7.5f;
  const float turnAhead = std::min(slopeNear - slopeHere, slopeFar - slopeNear);
  if (slopeFar < -14 || slopeNear < -14) target = 5.5f;
  if (slopeHere < -20 || slopeNear < -20) target = 4.0f;  // a steep drop: a fast one ends nose first
  if (turnAhead < -12) target = 5.0f;
  if (turnAhead < -22) target = 3.5f;
  if ((slopeNear > 10 || slopeHere > 10) && turnAhead > -12) target = 9.0f;  // momentum up a climb
  // Rough ground and sharp crests: slow enough that the bed stays under the
  // crates, which leave it once the road drops away faster than they fall.
  if (road.bend > 0) target = std::min(target, std::max(kSlowest, std::sqrt(kBendGrip * 9.81f / road.bend)));

  bool gas = false, brake = false;
  if (now < reverseUntil) {
    brake = true;  // backing off to take another run at it
  } else if (!grounded) {
    // In the air the wheels' spin turns the body: gas lifts the nose, brake
    // drops it. Otherwise leave them be, and land with the road.
    gas = pitch < -18;
    brake = pitch > 25;
  } else if (pitch > 32) {
    brake = true;  // about to flip backwards: stop the wheels to drop the nose
  } else if (pitch > 22) {
    // let the nose come down
  } else if (pitch < -28) {
    gas = true;  // tipping onto the nose: the drive lifts it, a brake would throw it over
  } else if (v.x < target - 0.5f) {
    gas = true;
  } else if (v.x > target + kBrakeMargin && slopeHere < 8 && pitch > -20) {
    brake = true;
  }

  // Stuck against a rise: back up a little, then try again.
  if (gas && grounded && std::fabs(v.x) < 0.3f) {
    if (stuckSince < 0) stuckSince = now;
    if (now - stuckSince > 2.5) {
      reverseUntil = now + 1.2;
      stuckSince = -1;
    }
  } else if (std::fabs(v.x) > 0.6f) {
    stuckSince = -1;
  }

  if (gas) brake = false;
  if (trace && now - lastTrace >= 0.5) {
    lastTrace = now;
    std::fprintf(stderr,
                 "t=%.1f x=%.1f y=%.2f vx=%.2f vy=%.2f tilt=%.0f pitch=%.0f ground=%d slope=%.0f/%.0f/%.0f bend=%.2f "
                 "pace=%.1f gas=%d brake=%d box=%d\n",
                 now - startTime, pos.x, pos.y - here, v.x, v.y, tilt, pitch, grounded ? 1 : 0, slopeHere, slopeNear,
                 slopeFar, road.bend, target, gas, brake, BoxValue::box.get());
  }
  Hold(kGasPointer, "Gas Pedal", gasHeld, gas);
  Hold(kBrakePointer, "Brake Pedal", brakeHeld, brake);
}

void Autopilot::UpdateResults() {
  if (!LiveButton("Next")) return;  // the panel is still opening
  if (!reported) {
    Report();
    reported = true;
    ++levelsPlayed;
    if (quitAfterLevel) {
      phase = Phase::Done;
      engine::Engine::RequestQuit();
      return;
    }
  }
  // A short look at the stars, then next.
  if (engine::Time::timeAsDouble() - endTime > 3.5 && Tap("Next")) phase = Phase::Done;
}

void Autopilot::Report() {
  float fuelLeft = 0;
  if (auto* bar = HealthBar::instance.get())
    if (auto* s = bar->health.get()) fuelLeft = std::max(0.0f, s->value());
  // Ordered, so the line reads in the order a person scans it.
  nlohmann::ordered_json line;
  line["level"] = engine::SceneManager::GetActiveScene().buildIndex;
  line["finished"] = static_cast<bool>(Finish::finish);
  line["boxes"] = BoxValue::box.get();
  line["totalBox"] = Score::boxCount.get();
  line["coins"] = Score::Coins.get();
  line["gems"] = Score::BerlianScore.get();
  line["fuelLeft"] = Hundredths(fuelLeft);
  line["seconds"] = Hundredths(endTime - startTime);
  line["stars"] = PanelFinish::Star.get();
  if (report) report(line.dump());
}
