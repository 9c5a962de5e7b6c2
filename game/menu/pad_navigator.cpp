#include "game/menu/pad_navigator.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

using engine::Input;
using engine::Key;
using engine::Vector2;

namespace {
constexpr int kPadPointer = 904;

Vector2 CentreOf(const engine::Button& b) {
  auto* rt = b.gameObject().GetComponent<engine::RectTransform>();
  return rt ? rt->canvasRect().center() : Vector2{};
}
}  // namespace

std::vector<engine::Button*> PadNavigator::Reachable() const {
  std::vector<engine::Button*> out;
  const engine::Canvas* canvas = engine::Canvas::Of(*this);
  if (!canvas) return out;
  const Vector2 size = canvas->referenceResolution;
  canvas->ForEachInDrawOrder([&](engine::GameObject& go, const engine::RectFrame& frame) {
    // A full-screen cover that takes taps (a dialog's backdrop) hides what lies under it.
    if (auto* image = go.GetComponent<engine::Image>();
        image && image->raycastTarget() && image->isActiveAndEnabled()) {
      const engine::Rect r = frame.Bounds();
      if (r.width >= size.x - 1 && r.height >= size.y - 1) out.clear();
    }
    if (auto* button = go.GetComponent<engine::Button>(); button && button->IsInteractable()) out.push_back(button);
  });
  return out;
}

void PadNavigator::SetFocus(engine::Button* button) {
  if (auto* old = focus.get()) old->transform().SetLocalScale(focusRest);
  focus = button;
  if (!button) return;
  focusRest = button->transform().localScale();
  button->transform().SetLocalScale({focusRest.x * kFocusScale, focusRest.y * kFocusScale, focusRest.z});
}

void PadNavigator::Move(Vector2 direction) {
  const std::vector<engine::Button*> buttons = Reachable();
  if (buttons.empty()) return;
  engine::Button* current = focus.get();
  if (!current || std::find(buttons.begin(), buttons.end(), current) == buttons.end()) {
    SetFocus(buttons.front());
    return;
  }
  const Vector2 from = CentreOf(*current);
  engine::Button* best = nullptr;
  float bestScore = 0;
  for (engine::Button* b : buttons) {
    if (b == current) continue;
    const Vector2 d = CentreOf(*b) - from;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    if (distance < 1) continue;
    const float along = (d.x * direction.x + d.y * direction.y) / distance;
    if (along < 0.5f) continue;  // within 60 degrees of the way pushed
    const float score = distance * (2 - along);
    if (!best || score < bestScore) best = b, bestScore = score;
  }
  if (best) SetFocus(best);
}

void PadNavigator::Update() {
  if (auto* f = focus.get(); f && !f->IsInteractable()) SetFocus(nullptr);
  if (Input::GetKeyDown(Key::PadLeft)) Move({-1, 0});
  if (Input::GetKeyDown(Key::PadRight)) Move({1, 0});
  if (Input::GetKeyDown(Key::PadUp)) Move({0, 1});
  if (Input::GetKeyDown(Key::PadDown)) Move({0, -1});
  if (!Input::GetKeyDown(Key::PadA)) return;
  engine::Button* f = focus.get();
  if (!f) {
    Move({0, 0});
    return;
  }
  if (auto* rt = f->gameObject().GetComponent<engine::RectTransform>()) {
    const Vector2 at = rt->ScreenPoint();
    Input::QueuePointerDown(kPadPointer, at.x, at.y);
    Input::QueuePointerUp(kPadPointer, at.x, at.y);
  }
}

void PadNavigator::OnDisable() { SetFocus(nullptr); }
