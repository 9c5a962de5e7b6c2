#include "game/menu/pad_navigator.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

using engine::Input;
using engine::Key;
using engine::Vector2;

namespace {
constexpr int kPadPointer = 904;
constexpr float kSliderStep = 0.1f;  // of a slider's range, per push

Vector2 CentreOf(const engine::Selectable& s) {
  auto* rt = s.gameObject().GetComponent<engine::RectTransform>();
  return rt ? rt->canvasRect().center() : Vector2{};
}

bool Went(std::initializer_list<Key> keys) {
  return std::any_of(keys.begin(), keys.end(), [](Key k) { return Input::GetKeyDown(k); });
}

bool Contains(const std::vector<engine::Selectable*>& list, const engine::Selectable* s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Pressed by a finger or the mouse in this frame (not by this navigator's own taps).
bool PointerPressed() {
  return std::any_of(Input::pointers().begin(), Input::pointers().end(),
                     [](const engine::Pointer& p) { return p.pressedThisFrame && p.id != kPadPointer; });
}
}  // namespace

PadNavigator::Screen PadNavigator::Look() const {
  Screen out;
  const engine::Canvas* canvas = engine::Canvas::Of(*this);
  if (!canvas) return out;
  const Vector2 size = canvas->referenceResolution;
  canvas->ForEachInDrawOrder([&](engine::GameObject& go, const engine::RectFrame& frame) {
    // A full-screen cover that takes taps (a dialog's backdrop) hides what lies under it.
    if (auto* image = go.GetComponent<engine::Image>();
        image && image->raycastTarget() && image->isActiveAndEnabled()) {
      const engine::Rect r = frame.Bounds();
      if (r.width >= size.x - 1 && r.height >= size.y - 1) {
        out.widgets.clear();
        out.dialog = &go;
      }
    }
    // Buttons and switches take a tap; a slider is pushed along instead.
    engine::Selectable* widget = go.GetComponent<engine::Button>();
    if (!widget) widget = go.GetComponent<engine::Toggle>();
    if (!widget) widget = go.GetComponent<engine::Slider>();
    if (widget && widget->IsInteractable()) out.widgets.push_back(widget);
  });
  if (dialogsOnly && !out.dialog) out.widgets.clear();
  return out;
}

engine::Selectable* PadNavigator::Entry(const Screen& screen) const {
  if (screen.widgets.empty()) return nullptr;
  if (screen.dialog)
    if (auto* marks = screen.dialog->GetComponent<PadDialog>())
      if (engine::Button* first = marks->first.get(); first && Contains(screen.widgets, first)) return first;
  return screen.widgets.front();
}

void PadNavigator::SetFocus(engine::Selectable* widget) {
  // The focus adds to the scale and takes the same amount off again, so a
  // press animation that grows the button meanwhile is not undone.
  if (auto* old = focus.get()) old->transform().SetLocalScale(old->transform().localScale() - focusGrowth);
  focus = widget;
  focusGrowth = {};
  if (!widget) return;
  const engine::Vector3 rest = widget->transform().localScale();
  focusGrowth = {rest.x * (kFocusScale - 1), rest.y * (kFocusScale - 1), 0};
  widget->transform().SetLocalScale(rest + focusGrowth);
}

void PadNavigator::Move(const Screen& screen, Vector2 direction) {
  engine::Selectable* current = focus.get();
  if (!current) {
    SetFocus(Entry(screen));
    return;
  }
  const Vector2 from = CentreOf(*current);
  engine::Selectable* best = nullptr;
  float bestScore = 0;
  for (engine::Selectable* s : screen.widgets) {
    if (s == current) continue;
    const Vector2 d = CentreOf(*s) - from;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    if (distance < 1) continue;
    const float along = (d.x * direction.x + d.y * direction.y) / distance;
    if (along < 0.5f) continue;  // within 60 degrees of the way pushed
    const float score = distance * (2 - along);
    if (!best || score < bestScore) best = s, bestScore = score;
  }
  if (best) SetFocus(best);
}

void PadNavigator::Press(engine::Selectable& widget) {
  if (auto* rt = widget.gameObject().GetComponent<engine::RectTransform>()) {
    const Vector2 at = rt->ScreenPoint();
    Input::QueuePointerDown(kPadPointer, at.x, at.y);
    Input::QueuePointerUp(kPadPointer, at.x, at.y);
  }
}

void PadNavigator::Update() {
  if (PointerPressed()) engaged = false;
  if (Input::anyKeyDown()) engaged = true;
  if (!engaged) {
    // Left to the pointer: a focus from earlier stays only while it can be pressed.
    if (auto* f = focus.get(); f && !f->IsInteractable()) SetFocus(nullptr);
    return;
  }
  // Only what was shown focused before this frame is ever pressed: a key that
  // brings the focus back, or a dialog opening under a held thumb, never
  // presses something the player has not seen.
  const engine::Selectable* shown = focus.get();

  const Screen screen = Look();
  if (engine::Selectable* current = focus.get(); current && !Contains(screen.widgets, current)) {
    // Covered by a dialog (come back to it when the dialog closes), or gone.
    if (screen.dialog && current->IsInteractable()) beforeDialog = current;
    SetFocus(nullptr);
  }
  if (!focus.get()) {
    if (screen.dialog) {
      SetFocus(Entry(screen));
    } else if (engine::Selectable* back = beforeDialog.get(); back && Contains(screen.widgets, back)) {
      SetFocus(back);
      beforeDialog = nullptr;
    }
  }

  // A focused slider across the screen takes left and right for its value.
  auto* slider = dynamic_cast<engine::Slider*>(focus.get());
  if (slider && (slider->direction() == engine::Slider::Direction::LeftToRight ||
                 slider->direction() == engine::Slider::Direction::RightToLeft)) {
    const float way = slider->direction() == engine::Slider::Direction::LeftToRight ? 1.0f : -1.0f;
    if (Went({Key::PadLeft, Key::Left})) slider->SetNormalizedValue(slider->normalizedValue() - way * kSliderStep);
    if (Went({Key::PadRight, Key::Right})) slider->SetNormalizedValue(slider->normalizedValue() + way * kSliderStep);
  } else {
    if (Went({Key::PadLeft, Key::Left})) Move(screen, {-1, 0});
    if (Went({Key::PadRight, Key::Right})) Move(screen, {1, 0});
  }
  if (Went({Key::PadUp, Key::Up})) Move(screen, {0, 1});
  if (Went({Key::PadDown, Key::Down})) Move(screen, {0, -1});
  if (Went({Key::PadA, Key::Return, Key::Space})) {
    if (engine::Selectable* f = focus.get(); f && f == shown) {
      if (!dynamic_cast<engine::Slider*>(f)) Press(*f);  // a tap would set it to its middle
    } else if (!f) {
      SetFocus(Entry(screen));
    }
  }
  if (Went({Key::PadB}) && screen.dialog)
    if (auto* marks = screen.dialog->GetComponent<PadDialog>())
      if (engine::Button* back = marks->back.get(); back && back->IsInteractable()) Press(*back);
}

void PadNavigator::OnDisable() { SetFocus(nullptr); }
