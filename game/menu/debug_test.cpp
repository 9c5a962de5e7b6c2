/*
 * Writes each line through the static instance, setting the label before the template is
 * instantiated so that a copy of the label carries the new text.
 */
#include "game/menu/debug_test.h"

void DebugTest::Log(std::string_view line, engine::Color color) {
  DebugTest* log = instance.get();
  if (!log) return;
  if (auto* label = log->text.get()) {
    label->SetText(line);
    label->SetColor(color);
  }
  if (!log->lineTemplate) return;
  engine::GameObject* under = log->parent.get();
  engine::Instantiate(log->lineTemplate, under ? &under->transform() : nullptr);
}

void DebugTest::Log(std::string_view line) { Log(line, engine::Color::White()); }
