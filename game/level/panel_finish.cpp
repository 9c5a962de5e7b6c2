/*
 * Carries a level from its end to the next scene. The finish line or a dead engine calls
 * StartFinishPanel, whose routine waits, builds the window and sets the animator's "Finish". The
 * opening animation then calls ScorePanel before the star methods, since they read the rating it
 * leaves in Star. NextLevel pays the wallet and raises the overlay; OnEndLoading starts the
 * routine that picks the scene, using the star total ScorePanel summed.
 */
#include "game/level/panel_finish.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/audio/audio_manager.h"
#include "game/driving/box_value.h"
#include "game/driving/health_bar.h"
#include "game/driving/score.h"
#include "game/level/finish.h"
#include "game/state/game_keys.h"
#include "game/state/money_format.h"
#include "game/state/saved_values.h"
#include "game/state/wallet.h"
#include "platform/prefs/prefs.h"

using engine::Prefs;

void PanelFinish::Awake() {
  instance = this;
  HealthBar::OnEngineDead.AddFor(this, &PanelFinish::StartFinishPanel);
}

void PanelFinish::Start() {
  indexlevel = engine::SceneManager::GetActiveScene().buildIndex;
  Star = 3;
  anim = GetComponent<engine::Animator>();
}

void PanelFinish::StartFinishPanel() {
  if (PanelFinish* panel = instance.get()) panel->StartRoutine(panel->OpenPanel());
}

engine::Routine PanelFinish::OpenPanel() {
  co_await engine::WaitForSeconds{0.8f};
  // Emptied before it is called, so a later opening skips the build.
  if (build) std::exchange(build, nullptr)(*this);
  if (auto* a = anim.get()) a->SetBool("Finish", true);
}

int PanelFinish::BoxStar(bool finished, int box, int boxCount) {
  if (!finished) return 1;
  if (box == boxCount) return 3;
  // Half is rounded down: with 5 boxes, 1 on board gives one star and 2 already give two.
  if (box < boxCount / 2) return 1;
  return 2;
}

void PanelFinish::ScorePanel() {
  Star = BoxStar(Finish::finish, BoxValue::box, Score::boxCount);
  berlian = Score::BerlianScore;
  coin = Score::Coins;
  const std::string levelKey = GameKeys::Level(indexlevel);
  // Stored before the sum below, so the total counts a rating just improved; a worse replay leaves
  // the old one.
  if (Saved::LevelStars(indexlevel) < Star) Prefs::SetInt(levelKey, Star);
  const int total = Saved::TotalLevel();
  for (int i = 0; i <= total; ++i) valueStar = Wallet::SaturatingAdd(valueStar, Saved::LevelStars(i));
  if (auto* t = textCoins.get()) t->SetText("+" + FormatMoney(coin, MoneyFormat()));
  if (auto* t = textBerlian.get()) t->SetText("+" + std::to_string(berlian));
  if (auto* t = textStar.get()) t->SetText(std::to_string(valueStar));
}

void PanelFinish::ShowStar(int place) {
  if (auto* img = starPanel[static_cast<size_t>(place)].get()) img->SetSprite(starSprite);
  AudioManager::Playshot("Star");
}

void PanelFinish::Star1() {
  if (Star >= 1 && Star <= 3) ShowStar(0);
}

void PanelFinish::Star2() {
  if (Star == 2 || Star == 3) ShowStar(1);
}

void PanelFinish::Star3() {
  if (Star == 3) ShowStar(2);
}

void PanelFinish::NextLevel() {
  // A second press while the overlay runs would pay the level twice.
  if (Onloaded) return;
  Wallet::AddScore(Score::Coins, Score::BerlianScore);
  Onloaded = true;
  if (auto* canvas = engine::GameObject::Find("Canvas")) engine::Instantiate(loadingTemplate, &canvas->transform());
}

void PanelFinish::OnEndLoading() {
  if (!Onloaded) return;
  if (PanelFinish* panel = instance.get()) panel->StartRoutine(panel->NextLevelRoutine());
  Onloaded = false;
}

// With 3 stored and 10 levels, level 4 passes; level 3 (a replay) and level 10 (the last) do not.
bool PanelFinish::NextMayOpenAfter(int level) { return Saved::StarGame() < level && level < Saved::TotalLevel(); }

engine::Routine PanelFinish::NextLevelRoutine() {
  co_await engine::WaitForSeconds{0.2f};
  const bool enoughStars = valueStar >= Saved::StarThreshold(indexlevel);
  if (enoughStars && NextMayOpenAfter(indexlevel)) {
    // Saved before the load, so the menu's continue also leads to the level opened here.
    Prefs::SetInt(GameKeys::kStarGame, indexlevel);
    engine::SceneManager::LoadScene(indexlevel + 1);
  } else {
    engine::SceneManager::LoadScene(0);
  }
}
