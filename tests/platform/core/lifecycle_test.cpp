// The order in which the engine calls components: creation, activation,
// AddComponent at run time, deactivation, destruction and the frame phases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless.h"

using namespace engine;

namespace {

// Records the callbacks the engine makes on a component in one shared text log and compares their
// order with a list. The table-driven cases build a scene, run one frame, optionally change
// something, run the remaining frames and compare the whole log, so a missing, extra or misplaced
// call fails. The single tests after them cover late activation, references to freed objects,
// removal of one component and exceptions. The log outlives a test, so a test that reads it clears
// it first.
std::vector<std::string> g_log;

// Logs under its object's name, which exists before Awake runs.
class Recorder : public Component {
 public:
  // The hooks run after their call has been logged, so what a hook causes appears behind the entry
  // of the call that caused it.
  std::function<void(Recorder&)> onAwake;
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onFixedUpdate;

 protected:
  void Awake() override {
    g_log.push_back(name() + ".Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { g_log.push_back(name() + ".OnEnable"); }
  void Start() override { g_log.push_back(name() + ".Start"); }
  void Update() override {
    g_log.push_back(name() + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void FixedUpdate() override {
    g_log.push_back(name() + ".FixedUpdate");
    if (onFixedUpdate) onFixedUpdate(*this);
  }
  void OnDisable() override { g_log.push_back(name() + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(name() + ".OnDestroy"); }
};

// Returns the component so that hooks can be set on it. In a scene builder Awake waits until the
// builder is done and still sees a hook set after Make; at run time an active object's Awake has
// run before Make returns.
Recorder* Make(const std::string& id, Transform* parent = nullptr) {
  auto* go = GameObject::Create(id, parent);
  return go->AddComponent<Recorder>();
}

// Frame of 0.02 s so that exactly one physics step runs per frame.
constexpr double kStepFrame = 0.02;

struct LifecycleCase {
  const char* name;
  std::function<void()> build;       // scene builder (runs in a construction batch)
  std::function<void()> afterStart;  // run between frames, after the first frame
  // Counts the first frame too: 2 means one frame before afterStart and one after it.
  int frames;
  std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LifecycleCase.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class LifecycleOrder : public test::Headless, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleOrder, CallsComeInTheAgreedOrder) {
  const auto& c = GetParam();
  g_log.clear();
  StartScene(c.build);
  Frames(1, kStepFrame);
  if (c.afterStart) c.afterStart();
  Frames(c.frames - 1, kStepFrame);
  EXPECT_EQ(g_log, c.expected);
}

// Keeps B reachable after the builder has returned. GameObject::Find passes over inactive objects,
// so a lookup by name could not bring B back.
Recorder* g_b = nullptr;

INSTANTIATE_TEST_SUITE_P(
    Engine, LifecycleOrder,
    ::testing::Values(
        LifecycleCase{"BuilderWakesInCreationOrderThenStartsBeforeFirstStep",
                      [] {
                        Make("A");
                        Make("B");
                      },
                      nullptr,
                      1,
                      {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "A.FixedUpdate",
                       "B.FixedUpdate", "A.Update", "B.Update"}},
        LifecycleCase{"AnEarlierAwakeDeactivatesALaterObjectWhichGetsNothingUntilActivated",
                      [] {
                        auto* a = Make("A");
                        g_b = Make("B");
                        // A wakes first, in creation order, so B is switched off before its own
                        // turn and logs nothing in the first frame, not even Awake.
                        a->onAwake = [](Recorder&) { g_b->gameObject().SetActive(false); };
                      },
                      [] { g_b->gameObject().SetActive(true); },
                      2,
                      {"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "B.Awake", "B.OnEnable",
                       "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update"}},
        LifecycleCase{"AddComponentAtRunTimeWakesBeforeReturningAndStartsNextFrame",
                      [] { Make("A"); },
                      [] {
                        auto* r = Make("C");
                        // Marks the moment Make comes back: C.Awake and C.OnEnable must stand
                        // before it, C.Start after it.
                        g_log.push_back("returned");
                        (void)r;
                      },
                      2,
                      {"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "C.Awake", "C.OnEnable",
                       "returned", "C.Start", "A.FixedUpdate", "C.FixedUpdate", "A.Update", "C.Update"}},
        // The new component sits behind A in the very loop of FixedUpdates that
        // created it: it must wait for its Start (in the next frame's phase 3).
        LifecycleCase{"AComponentCreatedDuringAPhysicsStepStartsBeforeItsFirstFixedUpdate",
                      [] {
                        auto* a = Make("A");
                        a->onFixedUpdate = [](Recorder&) {
                          // Without the lookup the second frame's step would create another C. In
                          // the first frame C wakes between A.FixedUpdate and A.Update but gets no
                          // Update either, since it has not started.
                          if (!GameObject::Find("C")) Make("C");
                        };
                      },
                      nullptr,
                      2,
                      {"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "C.Awake", "C.OnEnable", "A.Update",
                       "C.Start", "A.FixedUpdate", "C.FixedUpdate", "A.Update", "C.Update"}},
        LifecycleCase{
            "DestroyInUpdateTakesEffectAtTheEndOfTheFrame",
            [] {
              auto* a = Make("A");
              Make("B");
              // A asks for its own end in the middle of the Update loop; B.Update still comes
              // before A.OnDisable, and the second frame logs B alone.
              a->onUpdate = [](Recorder& self) { Destroy(&self.gameObject()); };
            },
            nullptr,
            2,
            {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate",
             "A.Update", "B.Update", "A.OnDisable", "A.OnDestroy", "B.FixedUpdate", "B.Update"}},
        LifecycleCase{"DeactivatingAParentDisablesItsChildren",
                      [] {
                        auto* p = Make("P");
                        // K hangs under P, and later P alone is switched off: K.OnDisable follows
                        // P.OnDisable, and the second frame adds no entry for either.
                        Make("K", &p->transform());
                      },
                      [] { GameObject::Find("P")->SetActive(false); },
                      2,
                      {"P.Awake", "P.OnEnable", "K.Awake", "K.OnEnable", "P.Start", "K.Start", "P.FixedUpdate",
                       "K.FixedUpdate", "P.Update", "K.Update", "P.OnDisable", "K.OnDisable"}},
        LifecycleCase{"AComponentDisabledBeforeItsStartStartsWhenEnabledAgain",
                      [] {
                        auto* a = Make("A");
                        // Disabled inside its own Awake, A gets neither OnEnable nor OnDisable,
                        // and the first frame adds nothing. The object stays active, so Find can
                        // still reach it to enable the component.
                        a->onAwake = [](Recorder& self) { self.SetEnabled(false); };
                      },
                      [] { GameObject::Find("A")->GetComponent<Recorder>()->SetEnabled(true); },
                      2,
                      {"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update"}}),
    [](const ::testing::TestParamInfo<LifecycleCase>& info) { return std::string(info.param.name); });

class Lifecycle : public test::Headless {};

// No frame runs here, so the entries come from SetActive itself, before it returns. The second
// activation logs OnEnable without another Awake.
TEST_F(Lifecycle, ComponentAddedToAnInactiveObjectWakesOnActivation) {
  g_log.clear();
  StartScene([] {});
  auto* go = GameObject::Create("X");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  EXPECT_TRUE(g_log.empty());
  go->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"X.Awake", "X.OnEnable"}));
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"X.Awake", "X.OnEnable", "X.OnDisable", "X.OnEnable"}));
}

TEST_F(Lifecycle, RefReadsEmptyOnceItsTargetIsFreed) {
  StartScene([] {});
  auto* r = Make("A");
  // Awake ran before Make returned, so this hook is not called. It leaves a non-empty function in
  // A, which must not show up in the component made later.
  r->onAwake = [](Recorder&) {};
  Ref<Recorder> ref = r;
  Ref<GameObject> objRef = &r->gameObject();
  Destroy(&r->gameObject());
  EXPECT_EQ(ref.get(), r) << "the object lives until the end of the frame";
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_FALSE(objRef);
  // The next object and component of those sizes are made in the blocks just
  // freed: the references to the old ones stay empty, the new ones start fresh.
  auto* next = Make("B");
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(next->onAwake);
  EXPECT_EQ(GameObject::Find("A"), nullptr);
  EXPECT_EQ(GameObject::Find("B"), &next->gameObject());
  Ref<Recorder> nextRef = next;
  EXPECT_TRUE(nextRef);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsItsObject) {
  g_log.clear();
  StartScene([] {});
  auto* a = Make("A");
  auto* other = a->gameObject().AddComponent<Recorder>();
  Destroy(other);
  Frames(1);
  EXPECT_EQ(a->gameObject().GetComponents<Recorder>().size(), 1u);
  EXPECT_NE(GameObject::Find("A"), nullptr);
}

TEST_F(Lifecycle, AnExceptionInUpdateIsLoggedAndTheLoopGoesOn) {
  LogCapture log;
  g_log.clear();
  StartScene([] {
    auto* a = Make("A");
    // Thrown after A.Update was logged. A comes before B in the loop, so a B.Update entry shows
    // that the exception ended A's call and not the loop.
    a->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    Make("B");
  });
  Frames(1);
  EXPECT_TRUE(log.ContainsText("boom"));
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "B.Update"), g_log.end());
}

}  // namespace
