#pragma once
// The level's counters and their display: coins, gems and boxes on the bed.
#include <array>
#include <string>

#include "platform/core/all.h"
#include "platform/data/number_format.h"
#include "platform/ui/text.h"

class Score : public engine::Component {
 public:
  static inline engine::RunValue<int> Coins{0};
  static inline engine::RunValue<int> BerlianScore{0};
  static inline engine::RunValue<int> boxCount{0};

  engine::Ref<engine::Text> ScoreBox;
  engine::Ref<engine::Text> myCount;
  engine::Ref<engine::Text> TextScore;
  engine::Ref<engine::Text> BerlianText;

  // A counter's words, made again only when its number changes.
  struct Shown {
    bool valid = false;
    long long value = 0;
    std::string words;
  };

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::NumberFormatInfo nfi;
  std::array<Shown, 4> shown_;  // coins, boxes, box count, gems
};
