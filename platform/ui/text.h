#pragma once
// A text label.
#include <string>
#include <string_view>

#include "platform/ui/graphic.h"

namespace engine {

// clang-format off
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
// clang-format on

class Text : public Graphic {
 public:
  static constexpr int kMinFontSize = 1;
  static constexpr int kMaxFontSize = 512;

  Text();

  const std::string& text() const { return text_; }
  // Setting the text it already shows changes nothing (labels rewritten every
  // frame keep their cached texture).
  void SetText(std::string_view text);
  int fontSize() const { return fontSize_; }
  // Clamped to kMinFontSize..kMaxFontSize.
  void SetFontSize(int size);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);
  bool bold() const { return bold_; }
  void SetBold(bool bold);

 private:
  std::string text_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool bold_ = false;
};

}  // namespace engine
