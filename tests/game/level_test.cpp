// A real level scene: fuel, pickups, cargo, camera and gauges.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>

#include "game/art/game_art.h"
#include "game/content/content.h"
#include "game/driving/box_value.h"
#include "game/driving/camera_follow.h"
#include "game/driving/cars.h"
#include "game/driving/distance_slider.h"
#include "game/driving/gas_brake.h"
#include "game/driving/health_bar.h"
#include "game/driving/score.h"
#include "game/level/finish.h"
#include "game/level/my_cars.h"
#include "game/level/panel_finish.h"
#include "platform/audio/mixer.h"
#include "platform/physics/all.h"
#include "platform/prefs/prefs.h"
#include "platform/render/animator.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/strip_renderer.h"
#include "tests/game/game_fixture.h"
#include "tests/support/temp_dir.h"

using engine::FindObjectOfType;
using engine::GameObject;
using engine::Prefs;

namespace {

// Fixture for tests that run a built level. Start loads the scene and finds the vehicle; the other
// helpers read or move that vehicle through `body`, so Start has to come first. Preferences that
// pick the vehicle are set before Start, since the level builds its vehicle from them.
class Level : public test::GameRun {
 protected:
  void Start(int level = 1) {
    StartGame(level);
    Frames(2);
    body = GameObject::FindWithTag("Car");
    ASSERT_NE(body, nullptr);
  }
  // Dereferences `body` and its rigid body without a check, so it is only for use after Start has
  // found the vehicle.
  engine::Rigidbody2D& Rigid() { return *body->GetComponent<engine::Rigidbody2D>(); }
  // The gauge's slider value is the fuel left, so draining and refilling are both read from here.
  float Fuel() { return HealthBar::instance->health->value(); }
  // Puts the vehicle at `x` on the road, at rest.
  void Teleport(float x) {
    // The height is taken from where the vehicle stands now, not from the road at `x`. The extra
    // unit lets it drop onto the road instead of starting inside it, which suits targets where the
    // road is about as high.
    const float y = body->transform().position().y;
    Rigid().SetPosition({x, y + 1.0f});
    Rigid().SetVelocity({0, 0});
  }
  // Moves the first object found with `tag` to `offset` from the vehicle's body and returns it.
  // When the scene has none, nothing moves and the result is null, so callers assert on it before
  // going on.
  GameObject* Place(const std::string& tag, engine::Vector2 offset) {
    GameObject* p = nullptr;
    for (GameObject* go : GameObject::FindGameObjectsWithTag(tag)) {
      p = go;
      break;
    }
    if (p) p->transform().SetPosition(body->transform().position() + engine::Vector3(offset));
    return p;
  }

  GameObject* body = nullptr;
};

TEST_F(Level, OnlyTheSelectedVehicleRuns) {
  Prefs::SetInt("Cars3", 1);
  Prefs::SetInt("SELECT Cars", 3);
  Start();
  EXPECT_EQ(body->name(), "Car 3");
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Car").size(), 1u);
}

// The level builds and paints only the vehicle it shows, and another one only
// when asked for (switched off, unpainted); a restart after another vehicle
// was chosen must show that vehicle's pictures, not the ones kept in memory
// from the last build.
TEST_F(Level, ShowsTheSelectedVehiclesPicturesAndOnlyThoseAlsoAfterARestartWithAnother) {
  Prefs::SetInt("Cars2", 1);
  Prefs::SetInt("Cars4", 1);
  for (int selected : {2, 4}) {
    SCOPED_TRACE("vehicle " + std::to_string(selected));
    Prefs::SetInt("SELECT Cars", selected);
    // Only the first pass starts the game. The second reloads the active scene by name, as a
    // restart does, so pictures painted for vehicle 2 are still in memory when vehicle 4 is built.
    // The reload makes new objects, so `body` has to be looked up again.
    if (selected == 2) {
      Start();
    } else {
      engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
      Frames(2);
      body = GameObject::FindWithTag("Car");
      ASSERT_NE(body, nullptr);
    }
    ASSERT_EQ(body->name(), "Car " + std::to_string(selected));
    auto* cars = FindObjectOfType<MyCars>();
    ASSERT_NE(cars, nullptr);
    // This check comes before the loop below, because the Car calls there build the vehicles that
    // are still missing.
    for (const VehicleDef& def : Content().vehicles) {
      // CarsActive may be shorter than the vehicle list; an index past its end counts as not
      // built.
      const auto at = static_cast<size_t>(def.index);
      EXPECT_EQ(at < cars->CarsActive.size() && cars->CarsActive[at], def.index == selected)
          << "vehicle " << def.index << " is built only when shown or asked for";
    }
    for (const VehicleDef& def : Content().vehicles) {
      GameObject* car = cars->Car(def.index);
      ASSERT_NE(car, nullptr);
      EXPECT_EQ(car->activeSelf(), def.index == selected);
      const bool shown = def.index == selected;
      // The `true` takes in switched-off objects too. Without it the vehicles that are not shown
      // would yield no renderers and the count below would fail for them.
      const auto pictures = car->GetComponentsInChildren<engine::SpriteRenderer>(true);
      ASSERT_EQ(pictures.size(), 3u + static_cast<size_t>(def.totalBox)) << "body, two wheels, the crates";
      for (const engine::SpriteRenderer* r : pictures) {
        if (!shown) {
          // The order of the cases matters: the body's picture sits on the car object itself, the
          // wheels are known by their object name, and whatever is left must be a crate.
          EXPECT_EQ(r->sprite(), nullptr) << "vehicle " << def.index << " is not shown, so not painted";
        } else if (&r->gameObject() == car) {
          EXPECT_EQ(r->sprite(), VehicleBodySprite(def));
        } else if (r->gameObject().name() == "Wheel Look") {
          EXPECT_EQ(r->sprite(), WheelSprite(def));
        } else {
          EXPECT_EQ(r->sprite(), CrateSprite(def.boxSize));
        }
      }
    }
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Car").size(), 1u) << "the vehicles asked for stay off";
    EXPECT_EQ(GameObject::FindWithTag("Car"), body);
  }
}

TEST_F(Level, ASelectionThatNamesNoVehicleBuildsVehicleOneWithAWarning) {
  // The capture has to exist before Start, because the warning is logged while the level is being
  // built.
  engine::LogCapture log;
  Prefs::SetInt("SELECT Cars", 99);
  Start();
  EXPECT_EQ(body->name(), "Car 1");
  EXPECT_TRUE(log.ContainsText("names no vehicle"));
}

TEST_F(Level, FuelDrainsEveryPhysicsStepFromHalfASecondWhetherOrNotTheGasIsHeld) {
  Start();
  const float full = Cars::FuelEngine;
  EXPECT_FLOAT_EQ(Fuel(), full);
  Seconds(0.4);
  EXPECT_FLOAT_EQ(Fuel(), full) << "nothing drains in the first half second";
  // The two waits add up to 1.5 s. Without the first half second that leaves 1 s, or 50 steps of
  // 0.02 s at 0.05 units each: 2.5 units gone. The tolerance of three steps covers the frames run
  // by Start and rounding.
  Seconds(1.1);  // about 0.5 s + 50 steps of standing still
  EXPECT_NEAR(Fuel(), full - 50 * 0.05f, 0.05f * 3);
}

TEST_F(Level, PausingHoldsTheFuelAndResumingContinuesFromTheSameValue) {
  Start();
  Seconds(1);
  engine::Time::timeScale = 0;
  const float held = Fuel();
  Seconds(2);
  EXPECT_FLOAT_EQ(Fuel(), held);
  engine::Time::timeScale = 1;
  Seconds(0.5);
  EXPECT_LT(Fuel(), held);
  // Half a second is about 25 steps, or 1.25 units; the bound allows 30 steps, or 1.5 units. Had
  // the two paused seconds been drained afterwards, another 100 steps would be missing and this
  // would fail.
  EXPECT_GT(Fuel(), held - 0.05f * 30);
}

TEST_F(Level, AFuelCanFillsTheWholeTankNotAQuarterPlusSome) {
  Start();
  Seconds(0.6);
  // Set only after 0.6 s, when draining has begun, so the refill is tested on a running fuel
  // routine. The 0.2 allowed below is four steps of drain, far less than what adding a part of a
  // tank would leave short.
  HealthBar::instance->health->SetValue(Cars::FuelEngine / 4);
  HealthBar::ResetFuel();
  Frames(1);
  EXPECT_NEAR(Fuel(), Cars::FuelEngine, 0.2f);
}

TEST_F(Level, ADryTankCoastsFiveSecondsThenTheEngineDiesAndThePanelOpens) {
  engine::LogCapture log;
  Start();
  // Must be set within the first half second, before draining starts. At 0.05 units a step, 40
  // steps last 0.8 s, so the tank is dry about 1.3 s in and the wait below ends just after that.
  HealthBar::instance->fuel = 2;  // a 2-unit tank: 40 steps
  Seconds(0.5 + 0.8 + 0.1);
  EXPECT_TRUE(log.Contains("Habis Bensin broooo", engine::LogLevel::Info));
  EXPECT_TRUE(Cars::fuelLow);
  EXPECT_FALSE(Cars::dead);
  // The clock is at about 1.4 s here. Dry at 1.3 s plus five seconds of coasting puts the engine's
  // death near 6.3 s: this wait ends at 6.2 s, still alive, and the next at 6.5 s, dead.
  Seconds(4.8);
  EXPECT_FALSE(Cars::dead);
  Seconds(0.3);
  EXPECT_TRUE(Cars::dead);
  EXPECT_FALSE(PanelFinish::anim->GetBool("Finish"));
  // The engine died near 6.3 s, so the panel is due near 7.1 s. It was still closed at 6.5 s, and
  // this wait ends at 7.4 s.
  Seconds(0.9);
  EXPECT_TRUE(PanelFinish::anim->GetBool("Finish")) << "the panel opens 0.8 s after the engine died";
  Seconds(2.5);
  EXPECT_EQ(PanelFinish::Star, 1) << "an engine that died earns one star";
}

TEST_F(Level, TheLowFuelMarkerShowsFromThirtyPercentOfTheTankDownAndGoesWithTheEngine) {
  Start();
  HealthBar& bar = *HealthBar::instance;
  bar.fuel = 4;  // a 4-unit tank: 80 steps of 1.25 % each
  // The gauge's maximum has to follow the smaller tank, or normalizedValue would be a share of the
  // old tank and the 30 % mark would fall at the wrong amount.
  bar.health->SetMaxValue(4);
  Seconds(0.6);  // the fuel routine has run
  ASSERT_TRUE(bar.PomLow);
  GameObject& marker = *bar.PomLow;
  // Both states must be seen. Otherwise the comparison in the loop could pass on a marker that
  // never changed during the drain.
  bool sawHidden = false, sawShown = false;
  // The 4-unit tank is dry after 80 steps, so 200 is only a limit that keeps the loop from running
  // on if the fuel never ends.
  for (int step = 0; step < 200 && !Cars::fuelLow; ++step) {
    Frames(1, 0.02);  // one physics step per frame
    // The last step can empty the tank. Leave before comparing, so that the marker is judged here
    // only while the tank still drains.
    if (Cars::fuelLow) break;
    const float level = bar.health->normalizedValue();
    EXPECT_EQ(marker.activeSelf(), level <= 0.3f) << "at " << level * 100 << " % of the tank";
    (marker.activeSelf() ? sawShown : sawHidden) = true;
  }
  EXPECT_TRUE(sawHidden && sawShown) << "the drain passed the threshold";
  // Longer than the five seconds of coasting, so the engine has died by the time the marker is
  // checked again.
  Seconds(5.2);
  ASSERT_TRUE(Cars::dead);
  EXPECT_FALSE(marker.activeSelf()) << "the gauge of a dead engine hides the marker";
}

TEST_F(Level, AFuelCanWhileCoastingBringsTheEngineBack) {
  Start();
  HealthBar::instance->fuel = 2;
  // The 2-unit tank is dry after about 1.3 s, so at 2 s the vehicle is coasting with more than
  // four seconds left in which the can may still help.
  Seconds(2);
  ASSERT_TRUE(Cars::fuelLow);
  GameObject* can = Place("Fuel", {0.5f, 0.3f});
  ASSERT_NE(can, nullptr);
  Rigid().WakeUp();  // a vehicle standing still for seconds has gone to sleep
  Frames(3);
  EXPECT_FALSE(Cars::fuelLow);
  // Without the can the engine would have died about 6.3 s after the start. This wait runs past
  // 7.5 s, so a countdown that was not called off would show.
  Seconds(5.5);
  EXPECT_FALSE(Cars::dead);
}

TEST_F(Level, ADeadVehicleNeitherRefuelsNorTakesTheCan) {
  Start();
  Cars::DeadEngine();
  GameObject* can = Place("Fuel", {0.5f, 0.3f});
  ASSERT_NE(can, nullptr);
  Rigid().WakeUp();
  Frames(10);
  EXPECT_TRUE(Cars::dead);
  // A collider that is still enabled is the sign that the pickup was not taken.
  EXPECT_TRUE(can->GetComponent<engine::CircleCollider2D>()->enabled()) << "the can stays collectable";
}

TEST_F(Level, CoinsAddTheirValueOncePerPickupAndEachPlaysTheCoinSound) {
  Start();
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  // Keeps the first coin of each value; one of 25 and one of 100 make the 125 expected below.
  for (GameObject* go : GameObject::FindGameObjectsWithTag("Koin25")) a = a ? a : go;
  for (GameObject* go : GameObject::FindGameObjectsWithTag("Koin100")) b = b ? b : go;
  ASSERT_TRUE(a && b);
  // VoicesStarted is a running total for the clip, so the count from before the pickups is
  // subtracted afterwards.
  const int before = engine::Mixer::Get().VoicesStarted("Coin");
  a->transform().SetPosition(body->transform().position() + engine::Vector3{0.4f, 0.2f, 0});
  b->transform().SetPosition(body->transform().position() + engine::Vector3{-0.4f, 0.2f, 0});
  Frames(5);
  EXPECT_EQ(Score::Coins, 125);
  EXPECT_EQ(engine::Mixer::Get().VoicesStarted("Coin") - before, 2);
  Seconds(2);
  EXPECT_EQ(Score::Coins, 125) << "a collected coin counts once";
  EXPECT_EQ(GameObject::Find("Koin25") == a, false) << "the faded pickup is gone";
}

TEST_F(Level, TheCoinLabelGroupsDigitsAndTheBoxLabelsCount) {
  Start();
  // Written straight to the shared counter; the frame that follows lets the label pick it up.
  Score::Coins = 1234;
  Frames(1);
  auto* score = FindObjectOfType<Score>();
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->TextScore->text(), "1 234");
  EXPECT_EQ(score->ScoreBox->text(), std::to_string(BoxValue::box.get()));
  EXPECT_EQ(score->myCount->text(), "/ 3");
}

TEST_F(Level, ABoxThatLeavesTheBedAndLandsBackIsCountedAgain) {
  Start();
  Seconds(0.5);
  ASSERT_EQ(BoxValue::box, 3);
  GameObject* holder = GameObject::FindWithTag("Box Value");
  engine::Transform* box = holder->transform().GetChild(0);
  auto* boxBody = box->gameObject().GetComponent<engine::Rigidbody2D>();
  // Remembered while the box still rests on the bed, as the place to drop it back to later.
  const engine::Vector2 onBed = boxBody->position();
  // Six units back and three up is well clear of the bed. The few frames let the loss be noticed,
  // which lowers the count from 3 to 2 and moves the box from the holder to the vehicle.
  boxBody->SetPosition({onBed.x - 6, onBed.y + 3});
  Frames(3);
  EXPECT_EQ(BoxValue::box, 2);
  EXPECT_EQ(box->parent(), &body->transform()) << "a box off the bed belongs to the vehicle";
  boxBody->SetPosition(onBed + engine::Vector2{0, 0.3f});
  // Clears the speed gained while falling, so the box settles on the bed instead of being carried
  // through or off it.
  boxBody->SetVelocity({0, 0});
  Frames(3);
  EXPECT_EQ(BoxValue::box, 3);
  EXPECT_EQ(box->parent(), &holder->transform());
}

TEST_F(Level, AfterTheFinishABoxFallingOffStillCounts) {
  Start();
  Seconds(0.5);
  // The flag is set by hand, without driving to the finish. The same throw lowers the count to 2
  // in the test above; here it must stay at 3.
  Finish::finish = true;
  engine::Transform* box = GameObject::FindWithTag("Box Value")->transform().GetChild(0);
  auto* boxBody = box->gameObject().GetComponent<engine::Rigidbody2D>();
  boxBody->SetPosition(boxBody->position() + engine::Vector2{-6, 3});
  Frames(3);
  EXPECT_EQ(BoxValue::box, 3);
}

TEST_F(Level, CrossingTheFinishStopsTheFuelTheMotorsAndTheCamera) {
  Start();
  Seconds(1);
  const LevelDef def = LoadLevel(1);
  Teleport(def.finishX + 0.6f);
  Frames(3);
  ASSERT_TRUE(Finish::finish);
  // Fuel and camera position are taken only once the finish is reached, so later changes can be
  // blamed on what runs after it.
  const float fuel = Fuel();
  auto* cam = FindObjectOfType<CameraFollow>();
  const float camX = cam->transform().position().x;
  GasBrake::Gas = true;
  Seconds(1);
  EXPECT_FLOAT_EQ(Fuel(), fuel);
  // A joint motor that is on with a target speed of 0 works as a brake; one switched off would let
  // the wheels roll freely. The gas is held meanwhile to show that it no longer drives them.
  for (auto* joint : {body->GetComponent<Cars>()->Wheels.get(), body->GetComponent<Cars>()->backWheels.get()}) {
    EXPECT_TRUE(joint->useMotor()) << "the wheels are held, not driven";
    EXPECT_EQ(joint->motor().motorSpeed, 0);
  }
  EXPECT_TRUE(Cars::Audiosrc->mute());
  // The push makes the vehicle move on, so a camera that still followed would leave `camX`.
  Rigid().SetVelocity({5, 0});
  Seconds(1);
  EXPECT_FLOAT_EQ(cam->transform().position().x, camX) << "the camera stays at the finish";
  EXPECT_FALSE(cam->bol);
}

// The stop at the end of the road, measured from the scene.
float StopAt() {
  // Takes the nearest stop with a positive x, which leaves out the one behind the start. Without
  // such a stop the result stays 1e9, and a check that the vehicle is short of it would pass.
  float x = 1e9f;
  for (GameObject* stop : GameObject::FindGameObjectsWithTag("Stop"))
    if (stop->transform().position().x > 0) x = std::min(x, stop->transform().position().x);
  return x;
}

// The parameter is the vehicle number, then the level number; the test, the value lists and the
// name maker all rely on that order.
class RunOut : public Level, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(RunOut, CrossingTheFinishAtTopSpeedBrakesToRestBeforeTheStop) {
  const auto [vehicle, level] = GetParam();
  Prefs::SetInt("SELECT Cars", vehicle);
  Start(level);
  const LevelDef def = LoadLevel(level);
  Seconds(1);
  Teleport(def.finishX - 6);
  Rigid().SetVelocity({15, 0});  // faster than any vehicle drives
  GasBrake::Gas = true;          // and the player keeps the gas down
  ASSERT_TRUE(Until([] { return Finish::finish.get(); }, 3)) << "never reached the finish";
  float fastest = 0;
  // The vehicle gets eight seconds to stop before its speed is sampled. Taking the highest of 60
  // frames catches slow rocking or creeping that a single reading could miss.
  Seconds(8);
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    fastest = std::max(fastest, Cars::speedometerCars.get());
  }
  GasBrake::Gas = false;
  EXPECT_LT(fastest, 1.0f) << "still rolling after the finish";
  EXPECT_LT(body->transform().position().x, StopAt() - 1) << "ran into the stop";
  EXPECT_GT(body->transform().position().x, def.finishX) << "rolled back over the finish";
}

INSTANTIATE_TEST_SUITE_P(EveryVehicle, RunOut,
                         ::testing::Combine(::testing::Values(1, 2, 3, 4), ::testing::Values(1, 18)),
                         [](const auto& info) {
                           // Gives names such as Vehicle3Level18. GoogleTest wants them unique and
                           // made of letters, digits and underscores, so the two numbers are
                           // joined by words. Four vehicles on two levels make eight runs.
                           return "Vehicle" + std::to_string(std::get<0>(info.param)) + "Level" +
                                  std::to_string(std::get<1>(info.param));
                         });

TEST_F(Level, AVehicleCoastingPastTheFinishIsHeldByTheStopAtTheRoadsEnd) {
  Start(1);
  Seconds(1);       // the fuel routine has started (and would revive the engine)
  Cars::FuelLow();  // coasting: it crosses the finish without finishing
  Teleport(LoadLevel(1).finishX - 4);
  Rigid().SetVelocity({14, 0});
  Seconds(10);
  EXPECT_FALSE(Finish::finish);
  EXPECT_LT(body->transform().position().x, StopAt());
  // A vehicle that went past the stop and off the end would drop below the terrain's base height,
  // so the height is checked as well as x.
  EXPECT_GT(body->transform().position().y, LoadLevel(1).terrain.baseHeight) << "fell off the road";
}

TEST_F(Level, AVehicleReversingPastTheStartIsHeldByTheStopBehindIt) {
  Start(1);
  // A value no stop can have; the assertion below fails if no stop with a negative x was found,
  // before the comparison could pass for nothing.
  float stopX = -1e9f;
  for (GameObject* stop : GameObject::FindGameObjectsWithTag("Stop"))
    if (stop->transform().position().x < 0) stopX = stop->transform().position().x;
  ASSERT_GT(stopX, -1e8f);
  Rigid().SetVelocity({-14, 0});
  Seconds(6);
  EXPECT_GT(body->transform().position().x, stopX);
  EXPECT_GT(body->transform().position().y, LoadLevel(1).terrain.baseHeight) << "fell off the road";
}

TEST(LevelData, EveryLevelHasAFlatRunOutAfterItsFinish) {
  for (int n = 1; n <= Content().levelCount(); ++n) {
    const LevelDef def = LoadLevel(n);
    // Built from the level data alone, so every level is checked without loading a scene.
    const Terrain terrain(def);
    const float finishY = terrain.HeightAt(def.finishX);
    EXPECT_GE(terrain.maxX() - def.finishX, 35) << "level " << n;
    // Starts five units before the finish, so the line itself is crossed on level ground, and
    // samples every half unit to the end of the road.
    for (float x = def.finishX - 5; x <= terrain.maxX(); x += 0.5f)
      EXPECT_NEAR(terrain.HeightAt(x), finishY, 0.01f) << "level " << n << " at " << x;
  }
}

TEST_F(Level, ACoastingVehicleDoesNotFinish) {
  Start();
  Cars::FuelLow();
  // The same spot that sets the finish in the crossing test; the low-fuel state is what makes the
  // difference here.
  Teleport(LoadLevel(1).finishX + 0.6f);
  Frames(3);
  EXPECT_FALSE(Finish::finish);
}

TEST_F(Level, TheDistanceLabelReadsMetresThenFinish) {
  Start();
  const float finishX = GameObject::FindWithTag("Finish")->transform().position().x;
  auto* bar = FindObjectOfType<DistanceSlider>();
  Finish::finish = true;  // keep the finish from ending the test's level
  // A kinematic body is not moved by gravity or contacts, so it stays exactly where it is put
  // until the label has been read.
  Rigid().SetBodyType(engine::RigidbodyType2D::Kinematic);
  Rigid().SetPosition({finishX - 0.4f, body->transform().position().y});
  Frames(1);
  // Distances are cut down to whole metres, not rounded: 0.4 reads 0m and 125.7 reads 125m. The
  // word appears only once nothing is left, so 0m and Finish are different states.
  EXPECT_EQ(bar->text->text(), "0m");
  Rigid().SetPosition({finishX, body->transform().position().y});
  Frames(1);
  EXPECT_EQ(bar->text->text(), "Finish");
  Rigid().SetPosition({finishX - 125.7f, body->transform().position().y});
  Frames(1);
  EXPECT_EQ(bar->text->text(), "125m");
}

TEST_F(Level, TheCameraFollowsTheVehicleAtItsStartingOffset) {
  Start();
  auto* cam = FindObjectOfType<CameraFollow>();
  GasBrake::Gas = true;
  Seconds(2);
  const auto car = body->transform().position();
  const auto at = cam->transform().position();
  // Sideways the camera keeps its offset from the start, while its height is that of the vehicle
  // itself and its depth stays at -10.
  EXPECT_NEAR(at.x - car.x, cam->distance.x, 1e-3);
  EXPECT_NEAR(at.y, car.y, 1e-3);
  EXPECT_EQ(at.z, -10);
}

}  // namespace

namespace {

class Upgrades : public test::GameRun {};

TEST_F(Upgrades, BoughtSuspensionAndTireStepsChangeTheDriveOfThatVehicleOnly) {
  const GarageDef& suspension = *Content().Garage(UpgradeKind::Suspension);
  const GarageDef& tire = *Content().Garage(UpgradeKind::Tire);
  const VehicleDef& pickup = *Content().Vehicle(1);
  // The key is the garage's name followed by the vehicle number, and the value is the count of
  // steps bought. It is stored before StartGame, because the vehicle gets its upgrades when it is
  // built.
  Prefs::SetInt(suspension.garageName + "1", 3);
  Prefs::SetInt(tire.garageName + "1", 2);
  Prefs::SetInt(suspension.garageName + "2", 5);  // another vehicle's: no effect on vehicle 1
  StartGame(1);
  Frames(1);
  GameObject* body = GameObject::FindWithTag("Car");
  ASSERT_NE(body, nullptr);
  auto* cars = body->GetComponent<Cars>();
  EXPECT_NEAR(cars->Wheels->suspensionFrequency(), pickup.suspension.frequency + 3 * suspension.perLevel, 1e-4);
  // The wheel is a body of its own, reached through the joint that connects it to the car. Its
  // friction is the vehicle's front value plus two tire steps.
  auto* wheel = cars->Wheels->connectedBody()->gameObject().GetComponent<engine::CircleCollider2D>();
  EXPECT_NEAR(wheel->friction(), pickup.front.friction + 2 * tire.perLevel, 1e-4);
}

TEST_F(Upgrades, EngineAndFuelBonusesReachTheVehicle) {
  // Unlike the suspension and tire steps, these values are the bonus itself and are added as they
  // are: 30 to the speed and 20 to the tank. The gauge's maximum must grow with the tank.
  Prefs::SetInt("Engine Cars1", 30);
  Prefs::SetInt("Fuel Cars1", 20);
  StartGame(1);
  Frames(1);
  auto* cars = GameObject::FindWithTag("Car")->GetComponent<Cars>();
  EXPECT_FLOAT_EQ(cars->speedCar, Content().Vehicle(1)->speedCar + 30);
  EXPECT_FLOAT_EQ(Cars::FuelEngine, Content().Vehicle(1)->fuel + 20);
  EXPECT_FLOAT_EQ(HealthBar::instance->health->maxValue(), Cars::FuelEngine);
}

}  // namespace

namespace {

// Levels read from a copy of the asset folder that a test may rewrite.
class LevelFiles : public test::GameRun {
 protected:
  void SetUp() override {
    test::GameRun::SetUp();
    // Read before the variable is pointed at the copy below, or the files would be copied from the
    // folder they are going into.
    const std::filesystem::path real = AssetDir();
    if (const char* old = std::getenv("CRATE_ASSET_DIR")) saved_ = old;
    std::filesystem::create_directories(dir_.path() / "levels");
    std::filesystem::copy_file(real / "game.json", dir_.path() / "game.json");
    // Only level 1 is copied, so tests on this fixture can load no other level file.
    std::filesystem::copy_file(real / "levels" / "01.json", dir_.path() / "levels" / "01.json");
    setenv("CRATE_ASSET_DIR", dir_.path().c_str(), 1);
  }
  // The environment belongs to the whole process and the copied folder to this fixture, so the old
  // value is put back for later tests. A variable that was not set before is removed, not left
  // empty.
  void TearDown() override {
    if (saved_) {
      setenv("CRATE_ASSET_DIR", saved_->c_str(), 1);
    } else {
      unsetenv("CRATE_ASSET_DIR");
    }
    test::GameRun::TearDown();
  }
  // Changes the finish and keeps the rest of the file. The text is parsed before the file is
  // truncated, and the output stream is a temporary that closes at the end of its statement, so
  // the next load sees the complete file.
  void WriteLevelOne(float finishX) {
    std::ifstream in(dir_.path() / "levels" / "01.json");
    nlohmann::json j = nlohmann::json::parse(in);
    j["finishX"] = finishX;
    std::ofstream(dir_.path() / "levels" / "01.json", std::ios::trunc) << j.dump(1);
  }
  static float FinishX() {
    GameObject* finish = GameObject::FindWithTag("Finish");
    return finish ? finish->transform().position().x : -1;
  }
  // The ground's fill and surface band lie along its collider (both meshes
  // are kept between builds of the same shape); returns where the road ends.
  static float GroundEnd() {
    GameObject* ground = GameObject::Find("Ground");
    if (!ground) return -1;
    const auto& road = ground->GetComponent<engine::EdgeCollider2D>()->points();
    const auto* band = ground->GetComponent<engine::StripRenderer>();
    const auto* fill = ground->GetComponent<engine::ShapeRenderer>();
    EXPECT_EQ(band->points(), road);
    // The fill has two points for each road point, with the road itself at the even indices: road
    // point 3 is fill point 6.
    EXPECT_EQ(fill->points().size(), road.size() * 2);
    // EXPECT does not stop the function, so the second bound keeps a fill that is too short from
    // being read past its end.
    for (size_t i = 0; i < road.size() && 2 * i < fill->points().size(); ++i)
      EXPECT_EQ(fill->points()[2 * i], road[i]) << "fill point " << i;
    return road.empty() ? -1 : road.back().x;
  }

  test::TempDir dir_;
  // Stays empty when the variable was not set, which TearDown must tell apart from any value it
  // had.
  std::optional<std::string> saved_;
};

// Restart builds from the level kept in memory, but a level file that changed
// since is read again.
TEST_F(LevelFiles, ARestartBuildsTheLevelFileAsItIsNow) {
  WriteLevelOne(120);
  StartGame(1);
  Frames(1);
  EXPECT_FLOAT_EQ(FinishX(), 120);
  const float shortEnd = GroundEnd();
  // Nothing was written since the first build, so finish and ground must come out the same; only
  // the load after the next write may differ.
  engine::SceneManager::LoadScene(1);
  Frames(2);
  EXPECT_FLOAT_EQ(FinishX(), 120) << "unchanged: the same level";
  EXPECT_FLOAT_EQ(GroundEnd(), shortEnd);
  WriteLevelOne(1500);
  engine::SceneManager::LoadScene(1);
  Frames(2);
  EXPECT_FLOAT_EQ(FinishX(), 1500);
  // The old road ended before 1500, as the last check confirms, so passing this one takes a
  // rebuilt ground and not the meshes kept from the short level.
  EXPECT_GT(GroundEnd(), 1500) << "the ground, its fill and band reach past the new finish";
  EXPECT_LT(shortEnd, 1500);
}

}  // namespace
