#pragma once
// The results panel: rates the level by the cargo on board, stores the best
// star count, shows the level's coins and gems and the star total, and on
// "next" pays them into the wallet and moves on through the loading overlay.
#include <array>
#include <functional>
#include <memory>

#include "platform/core/all.h"
#include "platform/render/animator.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class PanelFinish : public engine::Component {
 public:
  engine::Ref<engine::Text> textCoins;
  engine::Ref<engine::Text> textStar;
  engine::Ref<engine::Text> textBerlian;
  int coin = 0;
  int berlian = 0;
  std::array<engine::Ref<engine::Image>, 3> starPanel;
  std::shared_ptr<engine::Sprite> starSprite;
  engine::ObjectTemplate loadingTemplate;
  // Makes the panel's window, its opening animation (bound to the animator's
  // "Finish") and the fields above when the panel first opens, so that a level
  // build does not pay for a panel shown once at its end.
  std::function<void(PanelFinish&)> build;

  static inline engine::RunValue<int> Star{3};
  static inline engine::Ref<engine::Animator> anim;
  static inline engine::Ref<PanelFinish> instance;
  static inline engine::RunValue<bool> Onloaded{false};

  int indexlevel = 0;
  int valueStar = 0;

  static void StartFinishPanel();
  static void OnEndLoading();
  // Called by the panel's opening animation, in this order.
  void ScorePanel();
  void Star1();
  void Star2();
  void Star3();
  // The next button.
  void NextLevel();

  // Whether Next can open the level after `level`: one follows it, and the
  // player is past it for the first time (a level played again goes back to
  // the menu). Next also needs the level's star threshold met.
  static bool NextMayOpenAfter(int level);

  // The star rule: 1 when the engine died, else 3 for every box, 1 below half, 2 between.
  static int BoxStar(bool finished, int box, int boxCount);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine OpenPanel();
  engine::Routine NextLevelRoutine();
  void ShowStar(int place);
};
