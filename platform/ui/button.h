#pragma once
// A push button. The scene binds its three lists; a press runs onPointerDown,
// the release onPointerUp, and a release over the button onClick after it.
#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  Actions onClick;
  Actions onPointerDown;
  Actions onPointerUp;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
