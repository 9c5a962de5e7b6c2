/*
 * Gives physics tests a fixture and builders for the objects they put in a scene. A test passes a
 * lambda to PhysicsTest::Build, calls the Make functions inside it, keeps the raw component
 * pointers they return, and then advances time with Steps. Those pointers are plain observers:
 * they dangle once their object is destroyed or the run is reset. Trigger messages from all
 * TriggerLog components land in one static list, which SetUp empties before each test.
 */
#pragma once
// Small scene pieces for the physics tests: terrain, boxes, a two-wheeled car
// and a component that writes down the trigger messages it gets.
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/all.h"
#include "tests/support/headless.h"

namespace physics_test {

// One physics step per frame.
constexpr double kStep = 0.02;

// Adds no Rigidbody2D, so a ray that hits the ground reports a null rigidbody.
inline engine::EdgeCollider2D* MakeGround(std::vector<engine::Vector2> points, const std::string& name = "Ground") {
  auto* go = engine::GameObject::Create(name);
  auto* edge = go->AddComponent<engine::EdgeCollider2D>();
  edge->SetPoints(std::move(points));
  edge->SetFriction(0.9f);
  return edge;
}

inline engine::EdgeCollider2D* MakeFlatGround(float halfWidth = 50) {
  return MakeGround({{-halfWidth, 0}, {0, 0}, {halfWidth, 0}});
}

// The position is a world position even when a parent is given. At density 1 the default size
// weighs 0.5 * 0.5 = 0.25.
inline engine::Rigidbody2D* MakeBox(const std::string& name, engine::Vector2 at, engine::Vector2 size = {0.5f, 0.5f},
                                    engine::Transform* parent = nullptr) {
  auto* go = engine::GameObject::Create(name, parent);
  go->transform().SetPosition(at);
  auto* rb = go->AddComponent<engine::Rigidbody2D>();
  go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
  return rb;
}

struct Car {
  engine::Rigidbody2D* body = nullptr;
  engine::Rigidbody2D* frontWheel = nullptr;
  engine::Rigidbody2D* backWheel = nullptr;
  engine::WheelJoint2D* front = nullptr;
  engine::WheelJoint2D* back = nullptr;
  // Needs both joints set, so call it on a Car that came from MakeCar.
  void Drive(float degreesPerSecond) const {
    for (auto* j : {front, back}) {
      j->SetUseMotor(true);
      j->SetMotor({degreesPerSecond, 10000});
    }
  }
};

// A chassis on two wheels of radius 0.4 whose bottoms touch y = groundY.
inline Car MakeCar(float x, float groundY = 0, const std::string& name = "Car") {
  Car car;
  auto* chassis = engine::GameObject::Create(name);
  chassis->SetTag("Car");
  chassis->transform().SetPosition({x, groundY + 0.9f});
  car.body = chassis->AddComponent<engine::Rigidbody2D>();
  chassis->AddComponent<engine::BoxCollider2D>()->SetSize({2.4f, 0.4f});
  car.body->SetMass(40);
  // Takes the body and joint pointers by reference and fills the Car's own fields through them.
  auto wheel = [&](const std::string& id, float dx, engine::Rigidbody2D*& rb, engine::WheelJoint2D*& joint) {
    auto* go = engine::GameObject::Create(name + id);
    go->transform().SetPosition({x + dx, groundY + 0.4f});
    rb = go->AddComponent<engine::Rigidbody2D>();
    auto* circle = go->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(0.4f);
    circle->SetFriction(1.0f);
    rb->SetMass(5);
    joint = chassis->AddComponent<engine::WheelJoint2D>();
    joint->SetConnectedBody(rb);
    // The anchor is local to the chassis: 0.9 - 0.5 = 0.4 above the ground, which is the wheel's
    // centre, so the joint starts without an offset. Change the chassis height, the wheel radius
    // and this value together.
    joint->SetAnchor({dx, -0.5f});
    joint->SetSuspensionFrequency(4);
    joint->SetSuspensionDampingRatio(0.7f);
  };
  wheel("Front", 0.9f, car.frontWheel, car.front);
  wheel("Back", -0.9f, car.backWheel, car.back);
  return car;
}

// Writes "<object> enter|exit <other collider's object>" for every trigger message.
class TriggerLog : public engine::Component {
 public:
  // One list for all logs keeps the order of messages between different objects.
  static inline std::vector<std::string> lines;
  std::function<void(engine::Collider2D&)> onEnter;

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override {
    lines.push_back(name() + " enter " + other.name());
    // Runs after the line is written, so the message is on record whatever the callback does to
    // the objects.
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit2D(engine::Collider2D& other) override { lines.push_back(name() + " exit " + other.name()); }
};

inline int Count(const std::vector<std::string>& lines, const std::string& line) {
  int n = 0;
  for (const auto& l : lines) n += l == line;
  return n;
}

class PhysicsTest : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    TriggerLog::lines.clear();
  }
  static void Steps(int n) { Frames(n, kStep); }
  // Builds the scene in a construction batch and runs one frame so Starts ran.
  static void Build(const std::function<void()>& builder) { StartScene(builder); }
};

}  // namespace physics_test
