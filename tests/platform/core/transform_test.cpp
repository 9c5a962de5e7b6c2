// World and local poses through a hierarchy.
#include <gtest/gtest.h>

#include "tests/support/headless.h"

using namespace engine;

namespace {

// The base SetUp has to run before StartScene. The callback given to StartScene does nothing, so
// the tests create the objects they need themselves.
class Transforms : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    StartScene([] {});
  }
};

// Compares with a tolerance because turning by degrees goes through float cosine and sine, which
// rarely land on round numbers.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(Transforms, ChildPoseFollowsParentRotationAndScale) {
  auto* p = GameObject::Create("P");
  p->transform().SetPosition({10, 0, 0});
  p->transform().SetLocalRotationZ(90);
  p->transform().SetLocalScale({2, 2, 1});
  auto* c = GameObject::Create("C", &p->transform());
  c->transform().SetLocalPosition({1, 0, 0});
  // Scale comes first, then rotation, then the offset: local (1, 0) doubles to (2, 0), turns by 90
  // degrees to (0, 2), and lands at (10, 2).
  ExpectNear(c->transform().position(), {10, 2, 0});
  EXPECT_NEAR(c->transform().rotationZ(), 90, 1e-4);
  // The setter runs the same chain backwards: (10, 4) less the parent's position is (0, 4), turned
  // back it is (4, 0), and halved it is (2, 0).
  c->transform().SetPosition({10, 4, 0});
  ExpectNear(c->transform().localPosition(), {2, 0, 0});
}

// A transform keeps the cosine and sine of its last angle; every turn, back
// and forth and through the angles that come out the same, must give what a
// transform freshly made at that angle gives, to the bit.
TEST_F(Transforms, TurnsBackAndForthMapPointsAsAFreshTransformDoes) {
  auto* p = GameObject::Create("P");
  p->transform().SetPosition({3, -2, 0});
  auto* c = GameObject::Create("C", &p->transform());
  c->transform().SetLocalPosition({1.5f, 0.25f, 0});
  // 90 repeats at once, and 0.0f is followed by -0.0f, which compares equal to it though its bits
  // differ.
  for (float degrees : {0.0f, 90.0f, 90.0f, 0.0f, -0.0f, 33.0f, -33.0f, 33.0f, 360.0f, 0.0f}) {
    SCOPED_TRACE(degrees);
    p->transform().SetLocalRotationZ(degrees);
    // A new pair each round has no earlier angle to carry over, unlike p, which lives through the
    // whole list.
    auto* fp = GameObject::Create("FreshP");
    fp->transform().SetPosition({3, -2, 0});
    fp->transform().SetLocalRotationZ(degrees);
    auto* fc = GameObject::Create("FreshC", &fp->transform());
    fc->transform().SetLocalPosition({1.5f, 0.25f, 0});
    EXPECT_EQ(c->transform().position(), fc->transform().position());
    EXPECT_EQ(p->transform().TransformPoint({-4, 7}), fp->transform().TransformPoint({-4, 7}));
    EXPECT_EQ(p->transform().InverseTransformPoint({-4, 7}), fp->transform().InverseTransformPoint({-4, 7}));
  }
}

TEST_F(Transforms, ReparentingKeepsTheWorldPose) {
  auto* a = GameObject::Create("A");
  a->transform().SetPosition({5, 5, 0});
  a->transform().SetLocalRotationZ(30);
  auto* b = GameObject::Create("B");
  b->transform().SetPosition({7, 3, 0});
  b->transform().SetLocalRotationZ(45);
  // To stay in place, b needs a new local pose: about (0.73, -2.73), turned by 45 - 30 = 15
  // degrees.
  b->transform().SetParent(&a->transform());
  ExpectNear(b->transform().position(), {7, 3, 0});
  EXPECT_NEAR(b->transform().rotationZ(), 45, 1e-4);
  EXPECT_EQ(a->transform().childCount(), 1);
  b->transform().SetParent(nullptr);
  ExpectNear(b->transform().position(), {7, 3, 0});
  EXPECT_EQ(a->transform().childCount(), 0);
}

TEST_F(Transforms, CyclesAreRefusedAndSiblingOrderIsKept) {
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B", &a->transform());
  auto* c = GameObject::Create("C", &a->transform());
  // b is already a child of a, so this would close a loop; a must stay a root.
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_EQ(c->transform().GetSiblingIndex(), 1);
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(a->transform().GetChild(0), &c->transform());
  EXPECT_EQ(a->transform().GetChild(5), nullptr);
}

TEST_F(Transforms, MovingUnderAnInactiveParentDeactivates) {
  auto* off = GameObject::Create("Off");
  off->SetActive(false);
  auto* x = GameObject::Create("X");
  x->transform().SetParent(&off->transform());
  EXPECT_TRUE(x->activeSelf());
  EXPECT_FALSE(x->activeInHierarchy());
  // No SetActive call is needed here, because x's own flag stayed true under the inactive parent.
  x->transform().SetParent(nullptr);
  EXPECT_TRUE(x->activeInHierarchy());
}

}  // namespace
