// Body poses and transforms: written back after each step (parents first),
// pushed to the body when code moved the transform, left alone otherwise.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physics/physics_test_util.h"

using namespace engine;
using namespace physics_test;

namespace {

struct FallResult {
  Vector2 position;
  Vector2 velocity;
  float rotation = 0;
};

// A box tumbles down next to a kinematic body that moves and turns; with
// `reparent` the box's transform is put under that body halfway through.
FallResult RunFall(bool reparent) {
  engine::ResetRun();
  Rigidbody2D* box = nullptr;
  Rigidbody2D* mover = nullptr;
  SceneManager::Register(0, "Fall", [&] {
    auto* m = GameObject::Create("Mover");
    m->transform().SetPosition({3, 2});
    m->transform().SetRotationZ(33);
    m->transform().SetLocalScale({1.5f, 0.7f, 1});
    mover = m->AddComponent<Rigidbody2D>();
    mover->SetBodyType(RigidbodyType2D::Kinematic);
    mover->SetVelocity({4, 1});
    mover->SetAngularVelocity(90);
    box = MakeBox("Box", {0, 10});
    box->SetAngularVelocity(45);
  });
  Engine::Start(0);
  for (int i = 0; i < 10; ++i) Engine::Frame(kStep);
  if (reparent) {
    const Vector3 before = box->transform().position();
    const Vector2 v = box->velocity();
    box->transform().SetParent(&mover->transform());
    EXPECT_NEAR(box->transform().position().x, before.x, 1e-4f);
    EXPECT_NEAR(box->transform().position().y, before.y, 1e-4f);
    EXPECT_EQ(box->velocity(), v);
  }
  for (int i = 0; i < 30; ++i) Engine::Frame(kStep);
  EXPECT_NEAR(box->transform().position().x, box->position().x, 1e-4f) << "the transform shows the body's pose";
  EXPECT_NEAR(box->transform().position().y, box->position().y, 1e-4f);
  FallResult r{box->position(), box->velocity(), box->rotation()};
  engine::ResetRun();
  return r;
}

TEST_F(PhysicsTest, ReparentingAFallingBoxUnderAMovingBodyNeverTouchesItsBody) {
  const FallResult plain = RunFall(false);
  const FallResult moved = RunFall(true);
  // Bit for bit: not even a rounding-sized teleport happened.
  EXPECT_EQ(plain.position, moved.position);
  EXPECT_EQ(plain.velocity, moved.velocity);
  EXPECT_EQ(plain.rotation, moved.rotation);
  EXPECT_LT(plain.velocity.y, -5.0f) << "it was falling all along";
}

TEST_F(PhysicsTest, AChildBodyOfAMovingBodyEndsAtItsTrueWorldPose) {
  Rigidbody2D* box = nullptr;
  Rigidbody2D* carrier = nullptr;
  Build([&] {
    // The child comes first in creation order; the write-back must still put
    // the parent first.
    box = MakeBox("Cargo", {0, 1});
    box->SetGravityScale(0);
    box->SetVelocity({-1, 0.5f});
    auto* c = GameObject::Create("Carrier");
    carrier = c->AddComponent<Rigidbody2D>();
    carrier->SetBodyType(RigidbodyType2D::Kinematic);
    carrier->SetVelocity({10, 0});
    carrier->SetAngularVelocity(120);
    box->transform().SetParent(&c->transform());
  });
  for (int i = 0; i < 20; ++i) {
    Steps(1);
    ASSERT_NEAR(box->transform().position().x, box->position().x, 1e-4f) << "step " << i;
    ASSERT_NEAR(box->transform().position().y, box->position().y, 1e-4f) << "step " << i;
    ASSERT_NEAR(box->transform().rotationZ(), box->rotation(), 1e-3f) << "step " << i;
  }
  EXPECT_NEAR(box->velocity().x, -1, 1e-5f) << "the parent's motion is not the child's";
}

// The write-back keeps its parents-first order when the hierarchy is turned
// round: the carrier then rides on its former cargo.
TEST_F(PhysicsTest, BodiesSwappedInTheHierarchyAreStillWrittenBackParentsFirst) {
  Rigidbody2D* box = nullptr;
  Rigidbody2D* carrier = nullptr;
  Build([&] {
    auto* c = GameObject::Create("Carrier");
    carrier = c->AddComponent<Rigidbody2D>();
    carrier->SetBodyType(RigidbodyType2D::Kinematic);
    carrier->SetVelocity({10, 0});
    carrier->SetAngularVelocity(120);
    box = MakeBox("Cargo", {0, 1});
    box->SetBodyType(RigidbodyType2D::Kinematic);
    box->SetVelocity({-3, 2});
    box->SetAngularVelocity(-70);
    box->transform().SetParent(&c->transform());
  });
  auto shows = [](const Rigidbody2D* rb, const char* what, int step) {
    ASSERT_NEAR(rb->transform().position().x, rb->position().x, 1e-4f) << what << ", step " << step;
    ASSERT_NEAR(rb->transform().position().y, rb->position().y, 1e-4f) << what << ", step " << step;
    ASSERT_NEAR(rb->transform().rotationZ(), rb->rotation(), 1e-3f) << what << ", step " << step;
  };
  Steps(5);
  box->transform().SetParent(nullptr);
  carrier->transform().SetParent(&box->transform());
  for (int i = 0; i < 10; ++i) {
    Steps(1);
    shows(carrier, "the carrier, now below", i);
    shows(box, "the cargo, now on top", i);
  }
}

// A body at rest is not written back while it rests (at the root, or below an
// object that has no body); the write-back comes back as soon as it moves
// again. Its transform shows the body's pose all the way, the last small
// move of the step that put it to sleep included.
TEST_F(PhysicsTest, ARestingBodyHitByAnotherIsWrittenBackAgain) {
  for (const bool underParent : {false, true}) {
    SCOPED_TRACE(underParent ? "below an object without a body" : "at the root");
    Rigidbody2D* crate = nullptr;
    Build([&] {
      MakeFlatGround();
      auto* holder = GameObject::Create("Holder");
      holder->transform().SetPosition({0.3f, 0.1f});
      holder->transform().SetRotationZ(20);
      crate = MakeBox("Crate", {0, 0.3f}, {0.5f, 0.5f}, underParent ? &holder->transform() : nullptr);
    });
    auto showsItsBody = [&] {
      const Vector3 shown = crate->transform().position();
      return std::fabs(shown.x - crate->position().x) < 1e-5f && std::fabs(shown.y - crate->position().y) < 1e-5f &&
             std::fabs(crate->transform().rotationZ() - crate->rotation()) < 1e-4f;
    };
    for (int i = 0; i < 300 && !crate->IsSleeping(); ++i) Steps(1);
    ASSERT_TRUE(crate->IsSleeping());
    EXPECT_TRUE(showsItsBody());
    const Vector2 rest = crate->position();
    Steps(10);
    EXPECT_EQ(crate->position(), rest);
    EXPECT_TRUE(showsItsBody());

    // A heavy box thrown at it from the side knocks it along.
    Rigidbody2D* thrown = MakeBox("Thrown", {rest.x - 3, rest.y + 0.1f});
    thrown->SetMass(20);
    thrown->SetVelocity({12, 0});
    for (int i = 0; i < 40; ++i) {
      Steps(1);
      ASSERT_TRUE(showsItsBody()) << "step " << i;
    }
    EXPECT_GT(crate->position().x - rest.x, 0.5f) << "it was hit and moved";
  }
}

// A body at rest below a moving body: nothing moved it, so its transform is
// put back where the body is after the parent's move, not dragged along.
TEST_F(PhysicsTest, AStillBodyBelowAMovingBodyStaysWhereItsBodyIs) {
  Rigidbody2D* box = nullptr;
  Build([&] {
    auto* c = GameObject::Create("Carrier");
    auto* carrier = c->AddComponent<Rigidbody2D>();
    carrier->SetBodyType(RigidbodyType2D::Kinematic);
    carrier->SetVelocity({10, 0});
    carrier->SetAngularVelocity(120);
    box = MakeBox("Cargo", {2, 1}, {0.5f, 0.5f}, &c->transform());
    box->SetGravityScale(0);
  });
  for (int i = 0; i < 40; ++i) {
    Steps(1);
    ASSERT_NEAR(box->position().x, 2, 1e-5f) << "step " << i;
    ASSERT_NEAR(box->transform().position().x, 2, 1e-4f) << "step " << i;
    ASSERT_NEAR(box->transform().position().y, 1, 1e-4f) << "step " << i;
  }
}

TEST_F(PhysicsTest, ATransformMovedByCodeTeleportsItsBodyAndKeepsTheVelocity) {
  Rigidbody2D* box = nullptr;
  Build([&] {
    box = MakeBox("Box", {0, 0});
    box->SetGravityScale(0);
    box->SetVelocity({2, 0});
  });
  Steps(5);
  box->transform().SetPosition({-20, 7});
  Steps(1);
  EXPECT_NEAR(box->position().x, -20 + 2 * 0.02f, 1e-4f);
  EXPECT_NEAR(box->position().y, 7, 1e-5f);
  EXPECT_NEAR(box->velocity().x, 2, 1e-5f);
}

TEST_F(PhysicsTest, AKinematicBodyAndAStaticColliderPlacedAfterCreationAreWhereTheirTransformsSay) {
  Rigidbody2D* platform = nullptr;
  Collider2D* wall = nullptr;
  Rigidbody2D* ball = nullptr;
  Build([] {});
  // At run time: the components wake at the origin, the pose comes after.
  auto* p = GameObject::Create("Platform");
  platform = p->AddComponent<Rigidbody2D>();
  platform->SetBodyType(RigidbodyType2D::Kinematic);
  p->AddComponent<BoxCollider2D>()->SetSize({4, 0.5f});
  p->transform().SetPosition({10, -1});
  auto* w = GameObject::Create("Wall");
  auto* wallBox = w->AddComponent<BoxCollider2D>();
  wallBox->SetSize({3, 0.2f});
  wall = wallBox;
  w->transform().SetPosition({-10, -1});
  w->transform().SetRotationZ(90);
  ball = MakeBox("Ball", {10, 2});
  Steps(100);
  EXPECT_NEAR(platform->position().x, 10, 1e-5f);
  EXPECT_NEAR(ball->position().y, -0.5f, 0.05f) << "landed on the platform where it was placed";
  EXPECT_TRUE(wall->OverlapPoint({-10, -2.2f})) << "turned with its transform";
  EXPECT_FALSE(wall->OverlapPoint({-11, -1}));
  // A pickup-style rise of a static collider follows its transform too.
  w->transform().Translate({0, 5});
  EXPECT_EQ(Physics2D::OverlapPoint({-10, 4}), wall);
}

// Bodies nobody moved are not looked at again; every way a transform's world
// pose can change must still reach a static collider's body that sat still
// for a while, including a second move before the step and a move through a
// parent.
TEST_F(PhysicsTest, AStillStaticColliderFollowsEveryKindOfMoveByCode) {
  struct Case {
    const char* name;
    void (*move)(Transform& self, Transform& parent, Transform& other);
    Vector2 expected;  // the collider's centre after the move
  };
  const Case cases[] = {
      {"own position",
       [](Transform& t, Transform&, Transform&) {
         t.SetPosition({5, 5});
       },
       {5, 5}},
      {"moved twice before the step",
       [](Transform& t, Transform&, Transform&) {
         t.SetPosition({9, 9});
         t.SetPosition({5, 6});
       },
       {5, 6}},
      {"read between two moves",
       [](Transform& t, Transform&, Transform&) {
         t.SetPosition({9, 9});
         (void)t.position();
         t.SetLocalPosition({2, 6, 0});
       },
       {4, 9}},
      {"parent moved",
       [](Transform&, Transform& p, Transform&) {
         p.SetPosition({-3, 1});
       },
       {-1, 4}},
      {"parent moved twice, the child read in between",
       [](Transform& t, Transform& p, Transform&) {
         p.SetPosition({-3, 1});
         (void)t.position();
         p.SetPosition({7, 1});
       },
       {9, 4}},
      {"parent turned", [](Transform&, Transform& p, Transform&) { p.SetRotationZ(90); }, {-1, 5}},
      {"parent scaled",
       [](Transform&, Transform& p, Transform&) {
         p.SetLocalScale({2, 2, 1});
       },
       {6, 9}},
      {"moved to another parent", [](Transform& t, Transform&, Transform& o) { t.SetParent(&o, false); }, {-18, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Collider2D* wall = nullptr;
    Transform* holder = nullptr;
    Transform* other = nullptr;
    Build([&] {
      auto* h = GameObject::Create("Holder");
      h->transform().SetPosition({2, 3});
      holder = &h->transform();
      auto* o = GameObject::Create("Other");
      o->transform().SetPosition({-20, 0});
      other = &o->transform();
      auto* w = GameObject::Create("Wall", holder);
      w->transform().SetLocalPosition({2, 3, 0});
      auto* box = w->AddComponent<BoxCollider2D>();
      box->SetSize({0.5f, 0.5f});
      wall = box;
    });
    Steps(5);
    ASSERT_EQ(Physics2D::OverlapPoint({4, 6}), wall);
    c.move(wall->transform(), *holder, *other);
    Steps(3);
    EXPECT_EQ(Physics2D::OverlapPoint(c.expected), wall) << "the body went where the transform went";
    EXPECT_EQ(Physics2D::OverlapPoint({4, 6}), nullptr) << "and left where it was";
  }
}

TEST_F(PhysicsTest, DeactivatingAnObjectDisablesItsBodyAndActivatingResumesIt) {
  Rigidbody2D* box = nullptr;
  Build([&] { box = MakeBox("Box", {0, 10}); });
  Steps(10);
  EXPECT_TRUE(box->simulated());
  box->gameObject().SetActive(false);
  EXPECT_FALSE(box->simulated());
  const float y = box->position().y;
  Steps(20);
  EXPECT_EQ(box->position().y, y) << "not simulated while inactive";
  EXPECT_EQ(Physics2D::OverlapPoint(box->position()), nullptr) << "its collider left the world";
  box->gameObject().SetActive(true);
  EXPECT_TRUE(box->simulated());
  Steps(10);
  EXPECT_LT(box->position().y, y - 0.5f);
  // A disabled component works like an inactive object.
  box->SetEnabled(false);
  EXPECT_FALSE(box->simulated());
}

TEST_F(PhysicsTest, AnInactiveParentDisablesTheBodiesBelowIt) {
  Rigidbody2D* child = nullptr;
  GameObject* root = nullptr;
  Build([&] {
    root = GameObject::Create("Root");
    child = MakeBox("Child", {0, 5}, {0.5f, 0.5f}, &root->transform());
  });
  root->SetActive(false);
  EXPECT_FALSE(child->simulated());
  root->SetActive(true);
  EXPECT_TRUE(child->simulated());
}

}  // namespace
