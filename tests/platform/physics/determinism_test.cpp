// The same level and the same script give the same bits, run after run and
// process after process.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/platform/physics/physics_test_util.h"

using namespace engine;
using namespace physics_test;

namespace {

// Folds floats into one 64-bit number in the manner of FNV-1a: xor in a byte, then multiply. The
// result depends on the order of the Add calls as well as on the values, so two runs must feed the
// same quantities in the same sequence.
class Hash {
 public:
  void Add(float v) {
    uint32_t bits = 0;
    // Takes the bit pattern and not the number, so a difference in the last bit counts, and 0 and
    // -0 hash differently.
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      // Shifting takes the low byte first on any byte order: 1.0f is 0x3f800000 and goes in as 00,
      // 00, 80, 3f.
      h_ ^= (bits >> (8 * i)) & 0xffu;
      h_ *= 1099511628211ull;
    }
  }
  void Add(Vector2 v) {
    Add(v.x);
    Add(v.y);
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 1469598103934665603ull;
};

// The cargo counter of a level: boxes entering the bed join it, leaving it
// they go back under the car.
class Bed : public Component {
 public:
  Transform* car = nullptr;
  // Counts joins and leaves alike, so a box that bounces out and back in adds two more.
  int changes = 0;

 protected:
  void OnTriggerEnter2D(Collider2D& other) override {
    if (!other.CompareTag("Box")) return;
    other.transform().SetParent(&transform());
    ++changes;
  }
  void OnTriggerExit2D(Collider2D& other) override {
    if (!other.CompareTag("Box")) return;
    other.transform().SetParent(car);
    ++changes;
  }
};

// Collects coins with the car and switches them off at once.
class Collector : public Component {
 public:
  int coins = 0;

 protected:
  void OnTriggerEnter2D(Collider2D& other) override {
    if (!other.CompareTag("Coin")) return;
    ++coins;
    // Switching the coin off here keeps it from being counted again when the car reverses over it.
    other.SetEnabled(false);
  }
};

// Plays six seconds of a fixed script and returns the hash of all it sampled. The level builder
// fills the local pointers by reference, so they are usable only after Engine::Start and only
// until the closing reset.
uint64_t ScriptedRun() {
  engine::ResetRun();
  Car car;
  Bed* bed = nullptr;
  Collector* collector = nullptr;
  std::vector<Rigidbody2D*> boxes;
  SceneManager::Register(0, "Level", [&] {
    std::vector<Vector2> hills;
    // 201 points half a unit apart, from x = -20 to x = 80.
    for (int i = 0; i <= 200; ++i) {
      const float x = -20.0f + i * 0.5f;
      hills.push_back({x, 0.6f * std::sin(x * 0.35f) + 0.25f * std::sin(x * 1.3f)});
    }
    MakeGround(hills);
    car = MakeCar(0, 1.0f);
    collector = car.body->gameObject().AddComponent<Collector>();
    auto* bedObject = GameObject::Create("Bed", &car.body->transform());
    // The chassis centre starts at y = 1.9, so the area spans 2.1 to 3.3 and the boxes at 2.4
    // start inside it.
    bedObject->transform().SetLocalPosition({0, 0.8f});
    auto* area = bedObject->AddComponent<BoxCollider2D>();
    area->SetSize({2.2f, 1.2f});
    area->SetIsTrigger(true);
    bed = bedObject->AddComponent<Bed>();
    bed->car = &car.body->transform();
    for (int i = 0; i < 4; ++i) {
      auto* box = MakeBox("Box" + std::to_string(i), {-0.8f + 0.5f * i, 2.4f}, {0.4f, 0.4f});
      box->gameObject().SetTag("Box");
      boxes.push_back(box);
    }
    for (int i = 0; i < 12; ++i) {
      auto* coin = GameObject::Create("Coin" + std::to_string(i));
      coin->SetTag("Coin");
      coin->transform().SetPosition({3.0f + 2.5f * i, 2.0f});
      auto* c = coin->AddComponent<CircleCollider2D>();
      c->SetRadius(0.6f);
      c->SetIsTrigger(true);
    }
  });
  Engine::Start(0);
  Hash hash;
  for (int step = 0; step < 300; ++step) {
    // Steps are 0.02 s: the motors start at 0.4 s, reverse at 3 s, drive on at 3.6 s and let go at
    // 4.8 s.
    if (step == 20) car.Drive(-500);
    if (step == 150) car.Drive(300);
    if (step == 180) car.Drive(-700);
    if (step == 240) {
      car.front->SetUseMotor(false);
      car.back->SetUseMotor(false);
    }
    if (step == 200) boxes[0]->transform().Translate({0, 0.5f});  // a teleport by code
    Engine::Frame(kStep);
    // Sampling after each frame catches a difference that would have evened out by the end.
    for (Rigidbody2D* rb : {car.body, car.frontWheel, car.backWheel}) {
      hash.Add(rb->position());
      hash.Add(rb->velocity());
      hash.Add(rb->rotation());
    }
    for (Rigidbody2D* box : boxes) {
      // The world position is read through the transform, so an error made by the bed's
      // reparenting shows as well.
      hash.Add(box->transform().position().xy());
      hash.Add(box->velocity());
    }
  }
  hash.Add(static_cast<float>(collector->coins));
  hash.Add(static_cast<float>(bed->changes));
  // Two runs in which nothing happened would also hash the same. These checks make sure the
  // triggers took part; four boxes entering once already give the four changes needed.
  EXPECT_GT(collector->coins, 2) << "the run collected coins";
  EXPECT_GT(bed->changes, 3) << "boxes joined the bed";
  engine::ResetRun();
  return hash.value();
}

TEST_F(PhysicsTest, AScriptedRunHashesTheSameTwice) {
  const uint64_t first = ScriptedRun();
  const uint64_t second = ScriptedRun();
  EXPECT_EQ(first, second);
}

// Runs itself again in a child process, which only prints its hash.
TEST_F(PhysicsTest, AScriptedRunHashesTheSameInAnotherProcess) {
  // The child takes this path too, then prints and returns before popen, so it starts no further
  // process.
  const uint64_t here = ScriptedRun();
  if (std::getenv("CRATE_PHYSICS_HASH_CHILD")) {
    std::printf("SCRIPTED_RUN_HASH=%016llx\n", static_cast<unsigned long long>(here));
    return;
  }
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  ASSERT_FALSE(ec) << ec.message();
  // The filter has to spell this test's own name, or the child runs something else and prints no
  // hash. The quotes keep a path with spaces in one piece.
  const std::string command = "CRATE_PHYSICS_HASH_CHILD=1 '" + self +
                              "' --gtest_filter=PhysicsTest.AScriptedRunHashesTheSameInAnotherProcess 2>/dev/null";
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, child)) out += buf;
  pclose(child);
  // The child's gtest output is in the same stream, so the marker is searched for; 18 is its
  // length, and parsing stops at the line end.
  const auto at = out.find("SCRIPTED_RUN_HASH=");
  ASSERT_NE(at, std::string::npos) << out;
  const uint64_t there = std::strtoull(out.c_str() + at + 18, nullptr, 16);
  EXPECT_EQ(here, there);
}

}  // namespace
