#pragma once
// An on-screen log for any component: each line goes into a label, in a
// colour, and a copy of the line template is added under a parent, so the
// lines pile up as a visible list. The template usually copies that label, so
// each copy shows its own line.
#include <string_view>

#include "platform/core/all.h"
#include "platform/ui/text.h"

class DebugTest : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  engine::ObjectTemplate lineTemplate;
  engine::Ref<engine::GameObject> parent;

  static inline engine::Ref<DebugTest> instance;

  // Nothing happens when no DebugTest exists.
  static void Log(std::string_view line, engine::Color color);
  static void Log(std::string_view line);

 protected:
  void Awake() override { instance = this; }
};
