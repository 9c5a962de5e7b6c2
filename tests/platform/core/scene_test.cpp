// Scenes, finders, objects kept across loads, and asynchronous loads.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/headless.h"

using namespace engine;

namespace {

// Exercises scene loading with a few small scenes that the fixture registers before starting scene
// 0. A test requests a load, runs frames, and then looks at the active scene, at what the finders
// return and at how far a stepped load has got. Marker counts Awake calls in a class-wide value,
// so a test compares it with a count read earlier or with the value a reset restores.
struct Marker : Component {
  static inline RunValue<int> awakened{0};
  void Awake() override { ++awakened; }
};

class Scenes : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    SceneManager::Register(0, "Menu", [] {
      GameObject::Create("MenuThing")->AddComponent<Marker>();
      // The parent alone is marked to be kept; its child survives a load by hanging under it.
      auto* keeper = GameObject::Create("Keeper");
      GameObject::Create("KeeperChild", &keeper->transform());
      DontDestroyOnLoad(keeper);
    });
    SceneManager::Register(1, "Level", [] { GameObject::Create("LevelThing")->SetTag("Finish"); });
    // One step runs per frame, up to the next co_yield, whose value becomes the progress: 0.3
    // after the first frame, 0.6 after the second. In the third the body ends and, if activation
    // is allowed, the scene goes live with progress 1.
    SceneManager::RegisterStepped(2, "Stepped", []() -> BuildSteps {
      GameObject::Create("Piece1");
      co_yield 0.3f;
      GameObject::Create("Piece2");
      co_yield 0.6f;
      GameObject::Create("Piece3")->AddComponent<Marker>();
    });
    Engine::Start(0);
  }
};

TEST_F(Scenes, LoadHappensAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
  SceneManager::LoadScene(1);
  EXPECT_NE(GameObject::Find("MenuThing"), nullptr) << "nothing changes before the end of the frame";
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
  EXPECT_EQ(GameObject::Find("MenuThing"), nullptr);
  EXPECT_NE(GameObject::Find("Keeper"), nullptr);
  EXPECT_NE(GameObject::Find("KeeperChild"), nullptr);
  EXPECT_NE(GameObject::FindWithTag("Finish"), nullptr);
}

TEST_F(Scenes, LoadByNameAndUnknownScenesAreRefusedWithAnError) {
  LogCapture log;
  SceneManager::LoadScene(42);
  SceneManager::LoadScene("Nowhere");
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
  // One line for the unknown index and one for the unknown name, counted before the valid load by
  // name below.
  EXPECT_EQ(log.lines().size(), 2u);
  SceneManager::LoadScene("Level");
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(Scenes, FindersSeeActiveObjectsOnlyFirstInCreationOrder) {
  auto* a = GameObject::Create("Twin");
  auto* b = GameObject::Create("Twin");
  a->SetTag("Car");
  b->SetTag("Car");
  EXPECT_EQ(GameObject::Find("Twin"), a);
  EXPECT_EQ(GameObject::FindWithTag("Car"), a);
  // An inactive object drops out of both finders at once but keeps its tag. When b is retagged
  // afterwards, a still carries Car, yet the lookup gives null.
  a->SetActive(false);
  EXPECT_EQ(GameObject::Find("Twin"), b);
  EXPECT_EQ(GameObject::FindWithTag("Car"), b);
  b->SetTag("Untagged");
  EXPECT_EQ(GameObject::FindWithTag("Car"), nullptr);
  EXPECT_EQ(FindObjectOfType<Marker>(), GameObject::Find("MenuThing")->GetComponent<Marker>());
}

// A scene of many objects leaves the finders in one sweep that keeps the
// emptied lists of its names for the next scene: the same names made again
// are found, none of the objects gone ever is.
TEST_F(Scenes, ABigSceneGoneLeavesNothingFindableAndItsNamesWorkForTheNext) {
  // Static so that the builder can use it without a capture; it tells the two loads apart as Round
  // 1 and Round 2.
  static RunValue<int> round{0};
  SceneManager::Register(3, "Crowd", [] {
    ++round;
    // Objects 0 to 38 are tagged Many and object 39 Last, hence the 39 expected below.
    for (int i = 0; i < 40; ++i) GameObject::Create("Crowd")->SetTag(i == 39 ? "Last" : "Many");
    GameObject::Create("Round " + std::to_string(round.get()));
  });
  SceneManager::LoadScene(3);
  Frames(1);
  ASSERT_NE(GameObject::Find("Crowd"), nullptr);
  // Ids grow with creation and Last is the final object of its crowd, so a larger id proves that
  // an object comes from the second load.
  const uint64_t firstRound = GameObject::FindWithTag("Last")->instanceId();
  SceneManager::LoadScene(3);
  Frames(1);
  EXPECT_EQ(GameObject::Find("Round 1"), nullptr);
  EXPECT_NE(GameObject::Find("Round 2"), nullptr);
  const auto many = GameObject::FindGameObjectsWithTag("Many");
  ASSERT_EQ(many.size(), 39u);
  for (const GameObject* go : many) EXPECT_GT(go->instanceId(), firstRound) << "one of the scene gone";
  EXPECT_GT(GameObject::Find("Crowd")->instanceId(), firstRound);
  SceneManager::LoadScene(1);
  Frames(1);
  EXPECT_EQ(GameObject::Find("Crowd"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Many"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Last"), nullptr);
  EXPECT_NE(GameObject::FindWithTag("Finish"), nullptr);
}

// An object tagged as it is made is found as one tagged right after; and the
// untagged list, kept while empty, still takes the objects made after it was
// emptied, also when a scene of more names than are kept goes.
TEST_F(Scenes, ObjectsTaggedWhenMadeAreFoundInOrderAndTheUntaggedListOutlivesBeingEmptied) {
  // a is tagged after creation, b and c during it, c also under a parent; the three must still be
  // listed in creation order.
  auto* a = GameObject::Create("A");
  a->SetTag("Car");
  auto* b = GameObject::Create("B", nullptr, "Car");
  auto* c = GameObject::Create("C", &a->transform(), "Car");
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Car"), (std::vector<GameObject*>{a, b, c}));
  EXPECT_EQ(b->tag(), "Car");
  for (const GameObject* go : GameObject::FindGameObjectsWithTag("Untagged")) EXPECT_NE(go, b);

  static RunValue<int> crowd{0};
  SceneManager::Register(3, "Names", [] {
    for (int i = 0; i < 2100; ++i) GameObject::Create("Name " + std::to_string(i), nullptr, "Tag " + std::to_string(i));
    // The first load leaves no untagged object. The second adds Plain, which must land in a list
    // that was empty when the first crowd was swept away.
    if (++crowd > 1) GameObject::Create("Plain");
  });
  // Keeper and KeeperChild survive loads, so if they stayed untagged the list would not be empty
  // after the first load.
  for (GameObject* go : GameObject::FindGameObjectsWithTag("Untagged")) go->SetTag("Kept");
  ASSERT_TRUE(GameObject::FindGameObjectsWithTag("Untagged").empty());
  auto* late = GameObject::Create("Late");
  EXPECT_EQ(GameObject::FindWithTag("Untagged"), late);
  SceneManager::LoadScene(3);
  Frames(1);
  ASSERT_TRUE(GameObject::FindGameObjectsWithTag("Untagged").empty());
  SceneManager::LoadScene(3);  // the crowd goes in one sweep that drops the empty lists
  Frames(1);
  ASSERT_NE(GameObject::Find("Plain"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Untagged"), GameObject::Find("Plain"));
  EXPECT_NE(GameObject::FindWithTag("Tag 2099"), nullptr);
}

TEST_F(Scenes, AsyncLoadReportsProgressAndStaysHiddenUntilActivated) {
  auto op = SceneManager::LoadSceneAsync(2);
  // The Marker on MenuThing shares this counter, so the test compares with a count taken here
  // instead of a fixed number.
  const int before = Marker::awakened;
  EXPECT_FALSE(op.isDone());
  Frames(1);
  EXPECT_FLOAT_EQ(op.progress(), 0.3f);
  EXPECT_EQ(GameObject::Find("Piece1"), nullptr) << "a staged scene is not findable";
  Frames(1);
  EXPECT_FLOAT_EQ(op.progress(), 0.6f);
  EXPECT_EQ(Marker::awakened, before) << "a staged scene is not woken";
  Frames(1);
  EXPECT_TRUE(op.isDone());
  EXPECT_FLOAT_EQ(op.progress(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
  EXPECT_NE(GameObject::Find("Piece3"), nullptr);
  EXPECT_EQ(Marker::awakened, before + 1);
  EXPECT_EQ(GameObject::Find("MenuThing"), nullptr);
}

TEST_F(Scenes, AsyncLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
  auto op = SceneManager::LoadSceneAsync(2);
  // Set before the first frame. The build needs three frames, so ten leave it finished but held at
  // 0.9; once allowed, one more frame activates it.
  op.SetAllowSceneActivation(false);
  Frames(10);
  EXPECT_FLOAT_EQ(op.progress(), 0.9f);
  EXPECT_FALSE(op.isDone());
  op.SetAllowSceneActivation(true);
  Frames(1);
  EXPECT_TRUE(op.isDone());
}

TEST_F(Scenes, ResetRunDestroysEverythingAndRestoresClassWideValues) {
  // Both values differ from their initial 0 and 1, so the checks fail unless the reset writes
  // them. Keeper must go too, although it was marked to outlive loads.
  Marker::awakened = 7;
  Time::timeScale = 0;
  ResetRun();
  EXPECT_EQ(Marker::awakened, 0);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(GameObject::Find("Keeper"), nullptr);
}

}  // namespace
