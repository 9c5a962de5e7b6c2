/*
 * Start zeroes coins and gems but leaves boxCount as it is; Update then writes each counter to its
 * label through a cached string.
 */
#include "game/driving/score.h"

#include <string>

#include "game/driving/box_value.h"
#include "game/state/money_format.h"

void Score::Start() {
  Coins = 0;
  BerlianScore = 0;
  nfi = MoneyFormat();
}

namespace {
template <class Format>
const std::string& Words(Score::Shown& shown, long long value, Format&& format) {
  // The valid flag forces the first formatting even for a counter at 0, which equals the cache's
  // initial value. The returned reference points into that cache entry.
  if (!shown.valid || shown.value != value) {
    shown.words = format(value);
    shown.value = value;
    shown.valid = true;
  }
  return shown.words;
}
}  // namespace

void Score::Update() {
  if (auto* t = TextScore.get()) t->SetText(Words(shown_[0], Coins, [&](long long v) { return FormatMoney(v, nfi); }));
  if (auto* t = ScoreBox.get())
    t->SetText(Words(shown_[1], BoxValue::box, [](long long v) { return std::to_string(v); }));
  if (auto* t = myCount.get())
    t->SetText(Words(shown_[2], boxCount, [](long long v) { return "/ " + std::to_string(v); }));
  if (auto* t = BerlianText.get())
    t->SetText(Words(shown_[3], BerlianScore, [](long long v) { return std::to_string(v); }));
}
