// One physics step of a level-sized world: a 2000-point terrain chain, a car on
// two sprung, motor-driven wheels carrying 5 boxes, and 60 static pickups that
// the car's trigger area switches off as it drives through them. The engine's
// per-scene FixedStep against the same world built and stepped with bare Box2D,
// in the same run. BM_StepRatio times both side by side; its `ratio` counter is
// engine time over bare time. `allocs_per_step` counts heap allocations made by
// the engine's step once warmed up (it should stay 0).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/core/all.h"
#include "platform/core/world.h"
#include "platform/physics/all.h"

namespace {

// Counts for the whole process, not just the engine, so a reader takes the difference around the
// call it measures.
std::atomic<long> g_allocations{0};

}  // namespace

// A counting global allocator. GCC sees malloc under new and free under delete
// once both are inlined and takes them for a mismatch; they are a pair here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
__attribute__((noinline)) void* operator new(std::size_t n) {
  // Array new ends up here as well. Memory taken straight from malloc, as Box2D's default
  // allocator does, is not counted.
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be taken for exhausted memory, so an empty request asks
  // for one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
// Sized deletes come here. The size is not needed, but the memory must go back through free
// because it came from malloc.
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr float kDt = 0.02f;
constexpr int kTerrainPoints = 2000;
constexpr int kPickups = 60;
constexpr int kBoxes = 5;
constexpr int kWarmUpSteps = 50;
// Degrees per second, negative for clockwise, which rolls the car towards +x. One turn a second on
// a 0.4 m wheel is about 2.5 m/s, or 200 m in 80 s if the wheel does not slip.
constexpr float kMotorDegrees = -360;
constexpr float kPi = 3.14159265358979f;

// Both worlds sample this same function, so their roads agree. The two waves keep heights within
// 1.6 m of zero.
float TerrainHeight(float x) { return 1.2f * std::sin(x * 0.08f) + 0.4f * std::sin(x * 0.31f); }
// Pickups run from x = 4 to x = 151.5. The first is beyond the trigger area's reach at the start:
// 1.2 + 0.4 = 1.6 m from x = 0.
float PickupX(int i) { return 4.0f + 2.5f * static_cast<float>(i); }

// ------------------------------------------------------------------ engine

class Collector : public engine::Component {
 protected:
  // Only the collider goes off; the object stays, so coinsLeft can still find it by tag. The tag
  // test matters because the carried boxes lie within the trigger area too.
  void OnTriggerEnter2D(engine::Collider2D& other) override {
    if (other.CompareTag("Coin")) other.SetEnabled(false);
  }
};

// Sizes, positions and the order of creation (ground, car, wheels, boxes, pickups) have a twin in
// BareLevel's constructor. Change both together, or the ratio compares two different worlds.
void BuildEngineLevel() {
  using namespace engine;
  std::vector<Vector2> hills;
  // One point per metre, from x = -10 to x = 1989.
  for (int i = 0; i < kTerrainPoints; ++i) hills.push_back({-10.0f + i, TerrainHeight(-10.0f + i)});
  GameObject::Create("Ground")->AddComponent<EdgeCollider2D>()->SetPoints(hills);

  const float y0 = TerrainHeight(0);
  auto* chassis = GameObject::Create("Car");
  chassis->SetTag("Car");
  chassis->transform().SetPosition({0, y0 + 1.0f});
  auto* body = chassis->AddComponent<Rigidbody2D>();
  chassis->AddComponent<BoxCollider2D>()->SetSize({2.4f, 0.4f});
  body->SetMass(40);
  chassis->AddComponent<Collector>();
  auto* area = chassis->AddComponent<CircleCollider2D>();
  area->SetRadius(1.2f);
  area->SetIsTrigger(true);
  for (float dx : {0.9f, -0.9f}) {
    auto* w = GameObject::Create("Wheel");
    w->transform().SetPosition({dx, y0 + 0.5f});
    auto* rb = w->AddComponent<Rigidbody2D>();
    auto* c = w->AddComponent<CircleCollider2D>();
    c->SetRadius(0.4f);
    c->SetFriction(1);
    rb->SetMass(5);
    auto* joint = chassis->AddComponent<WheelJoint2D>();
    joint->SetConnectedBody(rb);
    // The anchor is relative to the chassis: y0 + 1.0 - 0.5 is the wheel's own height, so the
    // joint starts with no offset between the two.
    joint->SetAnchor({dx, -0.5f});
    joint->SetSuspensionFrequency(4);
    joint->SetSuspensionDampingRatio(0.7f);
    joint->SetUseMotor(true);
    joint->SetMotor({kMotorDegrees, 10000});
  }
  for (int i = 0; i < kBoxes; ++i) {
    auto* box = GameObject::Create("Box", &chassis->transform());
    box->SetTag("Box");
    // Local to the chassis, so the world height is y0 + 1.45, the figure BareLevel uses. Boxes 0.4
    // m wide at 0.5 m spacing leave gaps of 0.1 m.
    box->transform().SetLocalPosition({-1.0f + 0.5f * i, 0.45f});
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.4f});
  }
  for (int i = 0; i < kPickups; ++i) {
    auto* coin = GameObject::Create("Coin");
    coin->SetTag("Coin");
    coin->transform().SetPosition({PickupX(i), TerrainHeight(PickupX(i)) + 1.0f});
    auto* c = coin->AddComponent<CircleCollider2D>();
    c->SetRadius(0.4f);
    c->SetIsTrigger(true);
  }
}

// Works on the engine's global state, which it resets at both ends of its life, so only one may
// exist at a time.
class EngineLevel {
 public:
  EngineLevel() {
    engine::Debug::SetQuiet(true);
    engine::ResetRun();
    engine::SceneManager::Register(0, "Bench", BuildEngineLevel);
    engine::Engine::Start(0);
    // Taken after Start, when the scene exists. The scene owns the physics; this pointer must not
    // be used after a reset.
    world_ = engine::detail::World::Get().activeScene()->physics.get();
    // One simulated second, so that the car's drop onto the road and the first growth of buffers
    // stay out of the measurement.
    for (int i = 0; i < kWarmUpSteps; ++i) Step();
  }
  ~EngineLevel() { engine::ResetRun(); }
  float carX() const { return engine::GameObject::Find("Car")->GetComponent<engine::Rigidbody2D>()->position().x; }
  int coinsLeft() const {
    int n = 0;
    for (auto* coin : engine::GameObject::FindGameObjectsWithTag("Coin"))
      n += coin->GetComponent<engine::Collider2D>()->enabled();
    return n;
  }
  EngineLevel(const EngineLevel&) = delete;
  EngineLevel& operator=(const EngineLevel&) = delete;
  // Goes straight to the scene's physics, not through a whole engine frame, so that the bare
  // world's Step is a fair match.
  void Step() { world_->FixedStep(kDt); }

 private:
  engine::SceneExtension* world_ = nullptr;
};

// ------------------------------------------------------------------ bare Box2D

class BareLevel final : public b2ContactListener {
 public:
  BareLevel() : world_(b2Vec2(0, -9.81f)) {
    world_.SetContactListener(this);
    b2BodyDef groundDef;
    b2Body* ground = world_.CreateBody(&groundDef);
    std::vector<b2Vec2> hills;
    // Right to left, because a Box2D chain collides on one side only, to the right of its
    // direction; in this order that side faces up.
    for (int i = kTerrainPoints - 1; i >= 0; --i) hills.push_back({-10.0f + i, TerrainHeight(-10.0f + i)});
    const size_t n = hills.size();
    b2ChainShape chain;
    // The ghost points continue the end segments in a straight line: x = 1990 beyond the first
    // point and x = -11 beyond the last.
    chain.CreateChain(hills.data(), static_cast<int32>(n), hills[0] + (hills[0] - hills[1]),
                      hills[n - 1] + (hills[n - 1] - hills[n - 2]));
    b2FixtureDef groundFixture;
    groundFixture.shape = &chain;
    groundFixture.friction = 0.4f;
    ground->CreateFixture(&groundFixture);

    const float y0 = TerrainHeight(0);
    b2BodyDef carDef;
    carDef.type = b2_dynamicBody;
    carDef.position.Set(0, y0 + 1.0f);
    carDef.angularDamping = 0.05f;
    car_ = world_.CreateBody(&carDef);
    b2PolygonShape hull;
    // SetAsBox takes half sizes: this is the engine's 2.4 by 0.4 box.
    hull.SetAsBox(1.2f, 0.2f);
    AddFixture(car_, hull, false, 0.4f);
    b2CircleShape area;
    area.m_radius = 1.2f;
    AddFixture(car_, area, true, 0.4f);
    // Must follow the fixtures, since adding one with density makes Box2D work out the mass again.
    SetMass(car_, 40);
    for (float dx : {0.9f, -0.9f}) {
      b2BodyDef wheelDef;
      wheelDef.type = b2_dynamicBody;
      wheelDef.position.Set(dx, y0 + 0.5f);
      wheelDef.angularDamping = 0.05f;
      b2Body* wheel = world_.CreateBody(&wheelDef);
      b2CircleShape tyre;
      tyre.m_radius = 0.4f;
      AddFixture(wheel, tyre, false, 1.0f);
      SetMass(wheel, 5);
      b2WheelJointDef jd;
      // Joined bodies do not collide by default. That is needed here: the wheel's top at y0 + 0.9
      // overlaps the chassis, whose underside is at y0 + 0.8.
      jd.bodyA = car_;
      jd.bodyB = wheel;
      jd.localAnchorA.Set(dx, -0.5f);
      jd.localAxisA.Set(0, 1);
      jd.enableMotor = true;
      jd.motorSpeed = kMotorDegrees * kPi / 180.0f;
      jd.maxMotorTorque = 10000;
      // Reads both masses, so it must come after SetMass. With 40 and 5 kg the reduced mass is
      // 4.44 kg, and 4 Hz gives a stiffness of about 2807 N/m.
      b2LinearStiffness(jd.stiffness, jd.damping, 4, 0.7f, car_, wheel);
      world_.CreateJoint(&jd);
    }
    for (int i = 0; i < kBoxes; ++i) {
      b2BodyDef boxDef;
      boxDef.type = b2_dynamicBody;
      boxDef.position.Set(-1.0f + 0.5f * i, y0 + 1.45f);
      boxDef.angularDamping = 0.05f;
      b2Body* box = world_.CreateBody(&boxDef);
      b2PolygonShape shape;
      shape.SetAsBox(0.2f, 0.2f);
      AddFixture(box, shape, false, 0.4f);
    }
    for (int i = 0; i < kPickups; ++i) {
      b2BodyDef coinDef;
      coinDef.position.Set(PickupX(i), TerrainHeight(PickupX(i)) + 1.0f);
      b2Body* coin = world_.CreateBody(&coinDef);
      b2CircleShape shape;
      shape.m_radius = 0.4f;
      coins_.push_back(AddFixture(coin, shape, true, 0.4f));
    }
    // Room for more than the 60 pickups, taken before any step is timed.
    events_.reserve(64);
    for (int i = 0; i < kWarmUpSteps; ++i) Step();
  }

  void Step() {
    world_.Step(kDt, 8, 3);
    // What the game does with the events: switch collected pickups off.
    for (b2Fixture* coin : events_) {
      // A pickup can be listed twice, once for the hull and once for the trigger area; the test
      // makes the second entry do nothing. Bodies are switched off here because Box2D forbids it
      // during its step.
      b2Body* b = coin->GetBody();
      if (b->IsEnabled()) b->SetEnabled(false);
    }
    // Also drops entries that Record added while the loop above was switching bodies off.
    events_.clear();
  }

  void BeginContact(b2Contact* c) override { Record(c); }
  // On an ordinary parting IsTouching is already false and Record ignores it. It is still true
  // when a touching contact is destroyed, as when a pickup's body is switched off.
  void EndContact(b2Contact* c) override { Record(c); }

 private:
  void Record(b2Contact* c) {
    b2Fixture* a = c->GetFixtureA();
    b2Fixture* b = c->GetFixtureB();
    if (!a->IsSensor() && !b->IsSensor()) return;
    // Either fixture may be the car's, so both orders are tested. Wheels and boxes are separate
    // bodies and collect nothing.
    if (c->IsTouching() && a->GetBody() == car_ && b->GetBody()->GetType() == b2_staticBody && b->IsSensor())
      events_.push_back(b);
    if (c->IsTouching() && b->GetBody() == car_ && a->GetBody()->GetType() == b2_staticBody && a->IsSensor())
      events_.push_back(a);
  }
  static b2Fixture* AddFixture(b2Body* body, const b2Shape& shape, bool sensor, float friction) {
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = sensor;
    def.friction = friction;
    // The trigger area must add no mass to the car.
    def.density = sensor ? 0.0f : 1.0f;
    return body->CreateFixture(&def);
  }
  static void SetMass(b2Body* body, float mass) {
    b2MassData md;
    body->GetMassData(&md);
    const float c2 = b2Dot(md.center, md.center);
    const float k = mass / md.mass;
    // Box2D gives the inertia about the body's origin. It is moved to the centre of mass, scaled
    // with the mass and moved back. The hull's 0.96 kg becomes 40, so k is 41.7 and the inertia
    // goes from 0.47 to 19.7.
    md.I = (md.I - md.mass * c2) * k + mass * c2;
    md.mass = mass;
    body->SetMassData(&md);
  }

  b2World world_;
  b2Body* car_ = nullptr;
  std::vector<b2Fixture*> coins_;
  std::vector<b2Fixture*> events_;
};

// ------------------------------------------------------------------ benchmarks

constexpr int kSteps = 4000;  // 80 s of driving: the car stays on the terrain

void BM_EngineStep(benchmark::State& state) {
  EngineLevel level;
  long allocations = 0;
  for (auto _ : state) {
    // Read right around the step, so allocations by the benchmark library between steps stay out.
    const long before = g_allocations.load(std::memory_order_relaxed);
    level.Step();
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
  // Shows the run was a drive: distance covered and pickups collected.
  state.counters["car_x"] = level.carX();
  state.counters["collected"] = kPickups - level.coinsLeft();
}
// The count is fixed because the work depends on where the car is; each repetition builds a new
// level and repeats the same stretch.
BENCHMARK(BM_EngineStep)->Iterations(kSteps)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_BareBox2DStep(benchmark::State& state) {
  BareLevel level;
  for (auto _ : state) level.Step();
}
BENCHMARK(BM_BareBox2DStep)->Iterations(kSteps)->Repetitions(3)->ReportAggregatesOnly(true);

// Both worlds stepped in turn, each step timed on its own.
void BM_StepRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  EngineLevel engineLevel;
  BareLevel bareLevel;
  // The braces matter: a duration left without them starts with an undefined value.
  Clock::duration engineTime{}, bareTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    // Taking turns step by step exposes both worlds to the same changes in machine speed, which
    // then largely cancel in the ratio.
    engineLevel.Step();
    const auto t1 = Clock::now();
    bareLevel.Step();
    const auto t2 = Clock::now();
    engineTime += t1 - t0;
    bareTime += t2 - t1;
  }
  const double engineUs = std::chrono::duration<double, std::micro>(engineTime).count() / state.iterations();
  const double bareUs = std::chrono::duration<double, std::micro>(bareTime).count() / state.iterations();
  state.counters["engine_us"] = engineUs;
  state.counters["bare_us"] = bareUs;
  state.counters["ratio"] = bareUs > 0 ? engineUs / bareUs : 0;
}
// The benchmark's own time covers both steps together; the comparison is in the counters.
BENCHMARK(BM_StepRatio)->Iterations(kSteps)->Repetitions(3);

}  // namespace
