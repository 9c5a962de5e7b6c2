// The pictures a level shows are asked for ahead of it: the list the menu warms
// must hold everything a level build asks for, or the first level after a
// start reads (or paints) what was missed while the player waits.
#include "game/scenes/level_pictures.h"

#include <gtest/gtest.h>

#include <string>

#include "game/art/game_art.h"
#include "game/content/content.h"
#include "game/level/finish.h"
#include "game/level/panel_finish.h"
#include "game/level/start_games.h"
#include "game/state/game_keys.h"
#include "platform/core/all.h"
#include "platform/prefs/prefs.h"
#include "tests/game/game_fixture.h"

using engine::Prefs;

namespace {

class LevelPictureWarmUp : public test::GameRun {
 protected:
  static void Own(int vehicle) {
    Prefs::SetInt("Cars" + std::to_string(vehicle), 1);
    Prefs::SetInt("SELECT Cars", vehicle);
  }
  // Builds `level` and draws it; returns how many pictures that added.
  static size_t PicturesAddedBy(int level) {
    const size_t before = GameArtInMemory();
    engine::SceneManager::LoadScene(level);
    Frames(2);
    return GameArtInMemory() - before;
  }
};

// One level of each stage, with every vehicle.
TEST_F(LevelPictureWarmUp, ALevelAsksForNoPictureOutsideItsList) {
  const GameContent& content = Content();
  for (int level : {1, 7, 13, 18})
    for (const VehicleDef& v : content.vehicles) {
      SCOPED_TRACE("level " + std::to_string(level) + ", vehicle " + std::to_string(v.index));
      const StageDef* stage = content.StageOfLevel(level);
      ASSERT_NE(stage, nullptr);
      Own(v.index);
      ClearGameArtCache();
      for (const auto& ask : LevelPictures(v, *stage)) ask();
      EXPECT_EQ(PicturesAddedBy(level), 0u);
    }
}

// The menu asks for them once it has settled (not in the start-up's frames),
// and again for a vehicle chosen while it is shown; Play then finds every
// picture in memory.
TEST_F(LevelPictureWarmUp, TheMenuWarmsTheLevelPlayStartsAndFollowsTheSelection) {
  Own(3);
  ClearGameArtCache();
  StartGame(0);
  Frames(3);
  const size_t settling = GameArtInMemory();
  Frames(30);
  EXPECT_GT(GameArtInMemory(), settling) << "the pictures are asked for once the menu has settled";
  Own(2);
  Frames(30);
  EXPECT_EQ(PicturesAddedBy(StartGames::ContinueScene()), 0u) << "the vehicle chosen last is warmed";
}

// The results of the last level of a stage ask for the next stage's pictures
// while they are shown, so Next finds them in memory; after the last level,
// or a level played again (Next leads to the menu either way), nothing is.
TEST_F(LevelPictureWarmUp, TheResultsWarmTheLevelNextStarts) {
  const GameContent& content = Content();
  ASSERT_NE(content.StageOfLevel(6), content.StageOfLevel(7)) << "level 7 opens a new stage";
  Own(2);
  Prefs::SetInt(std::string(GameKeys::kTotalLevel), 18);  // as the menu publishes it
  struct Case {
    int level;
    int starGame;  // the last level passed before this one's results
    bool warms;
  } cases[] = {{6, 5, true}, {6, 6, false}, {6, 12, false}, {18, 17, false}};
  for (const Case& c : cases) {
    const int level = c.level;
    SCOPED_TRACE("level " + std::to_string(level) + " after " + std::to_string(c.starGame));
    Prefs::SetInt(std::string(GameKeys::kStarGame), c.starGame);
    ClearGameArtCache();
    StartGame(level);
    Frames(3);
    Finish::finish = true;
    PanelFinish::StartFinishPanel();
    // The results window brings its own pictures; what it warms comes a moment later.
    ASSERT_TRUE(Until([] { return engine::GameObject::Find("Star Total") != nullptr; }, 5));
    const size_t shown = GameArtInMemory();
    Frames(60);
    if (c.warms) {
      EXPECT_GT(GameArtInMemory(), shown);
      EXPECT_EQ(PicturesAddedBy(level + 1), 0u) << "the next stage's pictures were read while the results showed";
    } else {
      EXPECT_EQ(GameArtInMemory(), shown) << "Next leads back to the menu (last level, or a level played again)";
    }
  }
}

}  // namespace
