// Component lookups by type: the answers are remembered per dynamic type, so
// they must stay what dynamic_cast gives for every kind of type, the first
// time and every time after, whatever order the types are asked in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless.h"

using namespace engine;

namespace {

// An interface that is not a Component, as pointer handlers are.
struct Probe {
  virtual ~Probe() = default;
  virtual std::string Say() const = 0;
};

struct Plain : Component {};
struct Base : Component {};
struct Derived : Base, Probe {
  std::string Say() const override { return "derived"; }
};

// Component is neither first nor alone among the bases, so the Component
// part and the Probe part both sit away from the start of the object.
struct Padding {
  virtual ~Padding() = default;
  double pad[3] = {1, 2, 3};
};
struct Offset : Padding, Component, Probe {
  std::string Say() const override { return "offset " + std::to_string(pad[2]); }
};

class ComponentLookup : public test::Headless {};

TEST_F(ComponentLookup, GivesWhatDynamicCastGivesForEveryTypeAndEveryTime) {
  auto* go = GameObject::Create("Mixed");
  auto* plain = go->AddComponent<Plain>();
  auto* derived = go->AddComponent<Derived>();
  auto* offset = go->AddComponent<Offset>();
  auto* other = GameObject::Create("Other");
  auto* lone = other->AddComponent<Base>();

  // Twice over: the first round works each answer out, the second reads it back.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(go->GetComponent<Plain>(), plain);
    EXPECT_EQ(go->GetComponent<Base>(), static_cast<Base*>(derived)) << "a derived type is a Base";
    EXPECT_EQ(go->GetComponent<Derived>(), derived);
    EXPECT_EQ(go->GetComponent<Offset>(), offset);
    EXPECT_EQ(go->GetComponent<Component>(), static_cast<Component*>(plain));
    EXPECT_EQ(other->GetComponent<Derived>(), nullptr) << "a Base is not a Derived";
    EXPECT_EQ(other->GetComponent<Base>(), lone);
    EXPECT_EQ(other->GetComponent<Probe>(), nullptr);

    // Cross-casts to the interface, at different places in different types.
    const std::vector<Probe*> probes = go->GetComponents<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0], dynamic_cast<Probe*>(static_cast<Component*>(derived)));
    EXPECT_EQ(probes[1], dynamic_cast<Probe*>(static_cast<Component*>(offset)));
    EXPECT_EQ(probes[0]->Say(), "derived");
    EXPECT_EQ(probes[1]->Say(), "offset 3.000000") << "the found interface is the object's own";
    EXPECT_EQ(go->GetComponentInParent<Probe>(), probes[0]);
    EXPECT_EQ(FindObjectOfType<Offset>(), offset);
  }
}

TEST_F(ComponentLookup, ANewObjectOfAKnownTypeAndADestroyedComponent) {
  auto* first = GameObject::Create("First")->AddComponent<Offset>();
  ASSERT_EQ(first->gameObject().GetComponent<Probe>(), static_cast<Probe*>(first));
  // The same type on another object: the remembered answer, its own address.
  auto* go = GameObject::Create("Second");
  auto* second = go->AddComponent<Offset>();
  auto* later = go->AddComponent<Derived>();
  EXPECT_EQ(go->GetComponent<Probe>(), static_cast<Probe*>(second));
  Destroy(second);
  EXPECT_EQ(go->GetComponent<Probe>(), static_cast<Probe*>(later)) << "a destroyed component is passed over";
  EXPECT_EQ(go->GetComponent<Offset>(), nullptr);
  EXPECT_EQ(go->GetComponents<Probe>(), std::vector<Probe*>{static_cast<Probe*>(later)});
}

}  // namespace
