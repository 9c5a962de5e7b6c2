#pragma once
// Breaks a label's text into lines of at most `maxChars` characters at word
// boundaries, whenever the text changes: for texts that come from outside
// (the campaign's message, the offer's line), which the label shows as they
// are given.
#include <string>
#include <string_view>

#include "platform/core/all.h"
#include "platform/ui/text.h"

class WrapText : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  int maxChars = 40;

  static std::string Wrap(std::string_view text, int maxChars);

 protected:
  void Update() override;

 private:
  std::string shown_;
};
