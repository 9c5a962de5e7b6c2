#pragma once
// The rating prompt: a row of stars shown when the menu opens, from the second
// time in a run that the player comes back to it, until they have answered
// once. A rating at or above the threshold opens the game's store page; a
// lower one only closes the prompt. "Later" puts it off for this run.
#include <vector>

#include "platform/core/all.h"
#include "platform/ui/image.h"

class StarPreview : public engine::Component {
 public:
  engine::Ref<engine::GameObject> background;
  int limitStarSend = 4;
  float timeShow = 0.5f;
  engine::Color nopeStar = engine::Color::Rgb(90, 100, 120);
  engine::Color selectStar = engine::Color::Rgb(255, 196, 40);
  std::vector<engine::Ref<engine::Image>> stars;
  int star = 0;
  // The scene's other prompts: the rating never opens over one of them; it
  // waits for the next visit instead.
  std::vector<engine::Ref<engine::GameObject>> otherPrompts;

  static inline engine::RunValue<bool> Preview{false};  // "later" pressed in this run
  static inline engine::RunValue<bool> Show{false};     // a prompt has been left once in this run

  void ShowBG();
  void StarButton(int indexStar);
  void SendButton();
  void LaterButton();

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;
};
