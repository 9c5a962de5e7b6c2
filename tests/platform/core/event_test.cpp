// Events and scene-bound action lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless.h"

using namespace engine;

namespace {

// Checks in which order Event and Actions call their listeners, how an entry is matched for
// removal, and what happens once its owner is gone. A test adds member functions of Listener
// components, or lambdas, to a list of its own, raises it and compares the collected calls.
// Listener calls land in g_calls, which outlives a test, so SetUp empties it before each one.
std::vector<std::string> g_calls;

struct Listener : Component {
  std::string id;
  Event<>* event = nullptr;
  void OnRaised() { g_calls.push_back(id); }
  void Other() { g_calls.push_back(id + ".other"); }
  // Needs event to be set first. It removes the same pair of owner and member that was added,
  // while the Raise that called it is still under way.
  void RemoveSelf() {
    g_calls.push_back(id + ".removing");
    event->Remove(this, &Listener::RemoveSelf);
  }
  void Select(int n) { g_calls.push_back(id + std::to_string(n)); }
};

class Events : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    g_calls.clear();
    StartScene([] {});
  }
  static Listener* Make(const std::string& id) {
    auto* l = GameObject::Create(id)->AddComponent<Listener>();
    l->id = id;
    return l;
  }
};

TEST_F(Events, RaiseCallsInOrderOfAdditionAndEmptyDoesNothing) {
  Event<> e;
  e.Raise();
  auto* a = Make("a");
  auto* b = Make("b");
  // b is added first although a was created first, so the expected order can only come from the
  // order of addition.
  e.Add(b, &Listener::OnRaised);
  e.Add(a, &Listener::OnRaised);
  e.Add([] { g_calls.push_back("lambda"); });
  e.Raise();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b", "a", "lambda"}));
}

TEST_F(Events, RemoveMatchesOwnerAndMemberBoth) {
  Event<> e;
  auto* a = Make("a");
  auto* b = Make("b");
  e.Add(a, &Listener::OnRaised);
  e.Add(a, &Listener::Other);
  e.Add(b, &Listener::OnRaised);
  e.Remove(a, &Listener::OnRaised);
  e.Remove(b, &Listener::Other);  // not added: no effect
  e.Raise();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.other", "b"}));
}

TEST_F(Events, AListenerOfADestroyedOwnerIsSkipped) {
  Event<> e;
  auto* a = Make("a");
  auto* b = Make("b");
  e.Add(a, &Listener::OnRaised);
  e.Add(b, &Listener::OnRaised);
  Destroy(&a->gameObject());
  // Destroy takes effect at the end of a frame, so one has to pass before a is gone.
  Frames(1);
  e.Raise();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b"}));
  EXPECT_EQ(e.size(), 1u);
}

TEST_F(Events, RaiseWorksOverACopySoAListenerMayRemoveItself) {
  Event<> e;
  auto* a = Make("a");
  auto* b = Make("b");
  a->event = &e;
  e.Add(a, &Listener::RemoveSelf);
  e.Add(b, &Listener::OnRaised);
  e.Raise();
  // The first Raise gives "a.removing" and "b", the second only "b".
  e.Raise();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.removing", "b", "b"}));
}

TEST_F(Events, AssignReplacesTheWholeList) {
  Event<> e;
  auto* a = Make("a");
  auto* b = Make("b");
  e.Add(a, &Listener::OnRaised);
  e.Add([] { g_calls.push_back("lambda"); });
  e.Assign(b, &Listener::OnRaised);
  e.Raise();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b"}));
}

TEST_F(Events, TokensRemoveLambdasAndArgumentsArePassed) {
  Event<int, std::string> e;
  std::vector<std::string> got;
  auto t = e.Add([&](int n, const std::string& s) { got.push_back(s + std::to_string(n)); });
  e.Raise(3, "x");
  e.Remove(t);
  e.Raise(4, "y");
  EXPECT_EQ(got, (std::vector<std::string>{"x3"}));
}

TEST_F(Events, ActionsBindFixedArguments) {
  Actions click;
  auto* a = Make("tab");
  // The 4 is kept with the call, since Invoke passes nothing: "tab" and 4 give "tab4".
  click.AddCall(a, &Listener::Select, 4);
  click.Invoke();
  Destroy(&a->gameObject());
  Frames(1);
  click.Invoke();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"tab4"}));
}

}  // namespace
