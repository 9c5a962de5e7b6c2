// The order in which a builder adds bodies, colliders and joints, or objects,
// and whether it builds in a scene builder or at run time, does not matter.
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "tests/platform/physics/physics_test_util.h"

using namespace engine;
using namespace physics_test;

namespace {

// One way of building the same box. The flags choose the order of the steps, and the name labels
// the case in the test's name and in failure messages.
struct OrderCase {
  const char* name;
  bool inBuilder;      // in a scene builder's batch, or at run time
  bool colliderFirst;  // collider added before the rigidbody
  bool poseAfter;      // the position set after the components
};

// GoogleTest finds this overload by argument type and prints the name. Without it a failure would
// show the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class SameObject : public PhysicsTest, public ::testing::WithParamInterface<OrderCase> {};

// Builds one box in the order the case asks for and expects the same attachment, mass and resting
// place each time.
TEST_P(SameObject, TheColliderEndsUpOnTheRigidbody) {
  const OrderCase& c = GetParam();
  Rigidbody2D* rb = nullptr;
  BoxCollider2D* box = nullptr;
  auto make = [&] {
    MakeFlatGround();
    auto* go = GameObject::Create("Box");
    if (!c.poseAfter) go->transform().SetPosition({3, 2});
    if (c.colliderFirst) box = go->AddComponent<BoxCollider2D>();
    rb = go->AddComponent<Rigidbody2D>();
    if (!c.colliderFirst) box = go->AddComponent<BoxCollider2D>();
    // Size and density are set after both components exist, so they must reach a shape that may
    // already have been made with other values.
    box->SetSize({0.5f, 0.5f});
    box->SetDensity(4);
    if (c.poseAfter) go->transform().SetPosition({3, 2});
  };
  if (c.inBuilder) {
    Build(make);
  } else {
    // The run-time cases start from an empty scene and call the same lambda once the builder has
    // ended.
    Build([] {});
    make();
  }
  EXPECT_EQ(box->attachedRigidbody(), rb);
  // A collider added first must move to the rigidbody without leaving a second shape behind.
  EXPECT_EQ(box->shapeCount(), 1);
  // The area is 0.5 * 0.5 = 0.25, and with density 4 that gives a mass of 1.
  EXPECT_NEAR(rb->mass(), 0.25f * 4, 1e-5f) << "the shape's mass is the body's";
  Steps(100);
  EXPECT_NEAR(rb->position().x, 3, 1e-3f);
  // Half the box's height is 0.25, and the accepted range is 0.245 to 0.285, so it has to come to
  // rest on the ground.
  EXPECT_NEAR(rb->position().y, 0.265f, 0.02f) << "fell with its shape and landed on it";
}

// Setting the position last is tried only at run time. The last argument turns each name into the
// suffix of its test, so the names have to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(BuildOrder, SameObject,
                         ::testing::Values(OrderCase{"BuilderColliderFirst", true, true, false},
                                           OrderCase{"BuilderRigidbodyFirst", true, false, false},
                                           OrderCase{"RunTimeColliderFirst", false, true, false},
                                           OrderCase{"RunTimeRigidbodyFirst", false, false, false},
                                           OrderCase{"RunTimeColliderFirstPlacedAfter", false, true, true},
                                           OrderCase{"RunTimeRigidbodyFirstPlacedAfter", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The physics world of a scene is made on demand: neither a plain object nor stepping creates it,
// but a single collider does, at once and without a step.
TEST_F(PhysicsTest, ASceneGetsItsWorldWithItsFirstColliderOrBody) {
  Build([] { GameObject::Create("Plain"); });
  Scene* scene = engine::detail::World::Get().activeScene();
  EXPECT_EQ(scene->physics, nullptr);
  Steps(2);
  EXPECT_EQ(scene->physics, nullptr) << "stepping makes none";
  GameObject::Create("Edge")->AddComponent<EdgeCollider2D>();
  EXPECT_NE(scene->physics, nullptr);
}

TEST_F(PhysicsTest, AJointWithoutABodyOfItsOwnWarnsOnceAndHoldsNothing) {
  Build([] {});
  // The capture starts before the joint exists, so it sees a warning given at any point. One line
  // after five steps means that the warning is not repeated with each step.
  LogCapture log;
  auto* joint = GameObject::Create("Chassis")->AddComponent<WheelJoint2D>();
  joint->SetConnectedBody(MakeBox("Wheel", {0, 0}));
  Steps(5);
  EXPECT_FALSE(joint->connected());
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.ContainsText("needs a Rigidbody2D on its own object"));
}

TEST_F(PhysicsTest, AChildColliderMadeBeforeItsParentsRigidbodyMovesOntoIt) {
  Build([] { MakeFlatGround(); });
  auto* parent = GameObject::Create("Parent");
  parent->transform().SetPosition({0, 3});
  auto* child = GameObject::Create("Child", &parent->transform());
  child->transform().SetLocalPosition({1, 0});
  auto* shape = child->AddComponent<CircleCollider2D>();
  EXPECT_EQ(shape->attachedRigidbody(), nullptr);
  // The collider is attached as soon as the rigidbody is added to the parent, with no step in
  // between.
  auto* rb = parent->AddComponent<Rigidbody2D>();
  EXPECT_EQ(shape->attachedRigidbody(), rb);
  Steps(100);
  EXPECT_NEAR(child->transform().position().y, 0.5f, 0.05f) << "the body fell carrying the child's circle";
}

// Reparenting and destroying are each followed by one step before the result is checked. Gravity
// is off so that the circle is still at (2, 5) for the last query.
TEST_F(PhysicsTest, ACollidersObjectReparentedUnderABodyJoinsItAndLeavesItWhenThatBodyGoes) {
  Rigidbody2D* rb = nullptr;
  CircleCollider2D* loose = nullptr;
  Build([&] {
    rb = MakeBox("Body", {0, 5});
    rb->SetGravityScale(0);
    auto* go = GameObject::Create("Loose");
    go->transform().SetPosition({2, 5});
    loose = go->AddComponent<CircleCollider2D>();
  });
  Steps(1);
  EXPECT_EQ(loose->attachedRigidbody(), nullptr);
  loose->transform().SetParent(&rb->transform());
  Steps(1);
  EXPECT_EQ(loose->attachedRigidbody(), rb);
  EXPECT_GT(rb->mass(), 0.25f + 0.7f) << "the circle's mass joined the body";
  // This destroys only the component. Its object stays, and the circle stays below it in the
  // hierarchy.
  Destroy(rb);
  Steps(1);
  EXPECT_EQ(loose->attachedRigidbody(), nullptr);
  EXPECT_EQ(loose->shapeCount(), 1) << "back on a static body of its own";
  EXPECT_EQ(Physics2D::OverlapPoint({2, 5}), loose);
}

// Adds the joint before either body exists and sets both poses last. It stays unconnected until
// the next step, which builds it from the final state.
TEST_F(PhysicsTest, AJointAddedBeforeItsBodiesAndPosesIsBuiltFromWhereTheyEndUp) {
  Build([] { MakeFlatGround(); });
  auto* chassis = GameObject::Create("Chassis");
  auto* joint = chassis->AddComponent<WheelJoint2D>();
  auto* wheelObject = GameObject::Create("Wheel");
  auto* wheel = wheelObject->AddComponent<Rigidbody2D>();
  wheelObject->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
  joint->SetConnectedBody(wheel);
  joint->SetAnchor({1, -0.5f});
  chassis->AddComponent<BoxCollider2D>()->SetSize({3, 0.4f});
  auto* body = chassis->AddComponent<Rigidbody2D>();
  chassis->transform().SetPosition({5, 0.9f});
  wheelObject->transform().SetPosition({6, 0.4f});
  EXPECT_FALSE(joint->connected());
  Steps(1);
  ASSERT_TRUE(joint->connected());
  // The chassis at (5, 0.9) plus the anchor (1, -0.5) gives (6, 0.4), exactly the wheel's centre,
  // so the anchor on the wheel is (0, 0). A joint built before the poses were set would have kept
  // an offset.
  EXPECT_NEAR(joint->connectedAnchor().x, 0, 1e-4f);
  EXPECT_NEAR(joint->connectedAnchor().y, 0, 1e-4f);
  Steps(50);
  // The chassis may tip on its single wheel; in its own frame the wheel stays at the anchor.
  EXPECT_NEAR(body->transform().InverseTransformPoint(wheel->position()).x, 1, 0.02f) << "held at the anchor";
}

}  // namespace
