/*
 * Builds interface widgets in layers: Node places a rectangle, Picture and Label put an image or a
 * text on one, and the button, bar and switches combine these and add their control component to
 * the background's object. Each function returns what it made, already attached to its parent, so
 * callers continue from the returned pointer. Pictures meant for later go in with a null sprite
 * and are handed to ShowWhenShown.
 */
#include "game/scenes/ui_kit.h"

#include "game/scenes/pictures_on_show.h"
#include "game/scenes/toggle_off_mark.h"
#include "game/scenes/ui_art.h"

namespace ui {

engine::RectTransform* Node(std::string name, engine::Transform* parent, const Place& place) {
  auto* rt = engine::RectTransform::Create(std::move(name), parent);
  // Both anchors are the same point, so sizeDelta is the real size and not a margin to the
  // parent's edges, and the position is measured from that point.
  rt->SetAnchors(place.anchor, place.anchor);
  rt->pivot = place.pivot;
  rt->anchoredPosition = place.position;
  rt->sizeDelta = place.size;
  return rt;
}

engine::RectTransform* Fill(std::string name, engine::Transform* parent) {
  auto* rt = engine::RectTransform::Create(std::move(name), parent);
  rt->Stretch();
  return rt;
}

engine::Image* Picture(std::string name, engine::Transform* parent, const Place& place,
                       std::shared_ptr<engine::Sprite> sprite, Color color) {
  auto* rt = Node(std::move(name), parent, place);
  auto* img = rt->gameObject().AddComponent<engine::Image>();
  img->SetSprite(std::move(sprite));
  img->SetColor(color);
  return img;
}

engine::Text* Label(std::string name, engine::Transform* parent, const Place& place, std::string_view text,
                    int fontSize, Color color, engine::TextAnchor align, bool bold) {
  auto* rt = Node(std::move(name), parent, place);
  auto* t = rt->gameObject().AddComponent<engine::Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetColor(color);
  t->SetAlignment(align);
  t->SetBold(bold);
  // Labels often lie on buttons, and must not be pointer targets in their place.
  t->SetRaycastTarget(false);
  return t;
}

engine::Button* PushButton(std::string name, engine::Transform* parent, const Place& place,
                           std::shared_ptr<engine::Sprite> sprite, Color color, std::string_view caption,
                           int fontSize) {
  auto* img = Picture(std::move(name), parent, place, std::move(sprite), color);
  auto* button = img->gameObject().AddComponent<engine::Button>();
  button->targetGraphic = img;
  // With an empty caption no child is made at all, so code that looks for "Caption" has to expect
  // none.
  if (!caption.empty())
    Label("Caption", &img->transform(), {kCenter, {}, place.size, kCenter}, caption, fontSize, Color::White(),
          engine::TextAnchor::MiddleCenter, true);
  return button;
}

engine::Slider* Bar(std::string name, engine::Transform* parent, const Place& place, Color back, Color fill,
                    std::shared_ptr<engine::Sprite> backSprite, std::shared_ptr<engine::Sprite> fillSprite,
                    bool handle) {
  auto* bg = Picture(std::move(name), parent, place, std::move(backSprite), back);
  auto* area = Fill("Fill Area", &bg->transform());
  // The place is left empty because Stretch on the next line ties the fill to its area instead.
  auto* fillImage = Picture("Fill", &area->transform(), {}, std::move(fillSprite), fill);
  fillImage->rectTransform()->Stretch();
  fillImage->SetRaycastTarget(false);
  auto* slider = bg->gameObject().AddComponent<engine::Slider>();
  slider->fillRect = fillImage->rectTransform();
  if (handle) {
    auto* handleArea = Fill("Handle Area", &bg->transform());
    // The knob is a square 1.6 times the bar's height: a bar 30 high gets a knob of 48, which
    // stands out 9 units above and below.
    auto* knob = Picture("Handle", &handleArea->transform(), {kCenter, {}, {place.size.y * 1.6f, place.size.y * 1.6f}},
                         UiArt::ButtonDim(), Color::White());
    slider->handleRect = knob->rectTransform();
  }
  slider->targetGraphic = bg;
  return slider;
}

namespace {

// `withOff` makes the off mark (with `offSprite`, which may be null).
engine::Toggle* MakeSwitch(std::string name, engine::Transform* parent, const Place& place, Color back, Color check,
                           std::shared_ptr<engine::Sprite> backSprite, std::shared_ptr<engine::Sprite> checkSprite,
                           bool withOff, std::shared_ptr<engine::Sprite> offSprite, engine::Image** offImage,
                           engine::Image** checkImage) {
  auto* bg = Picture(std::move(name), parent, place, std::move(backSprite), back);
  engine::Image* off = nullptr;
  if (withOff) {
    // Covers 70 percent of the switch, so 100 by 80 gives 70 by 56, the same as the check mark. An
    // alpha of 170 out of 255 leaves it about one third see-through.
    off = Picture("Off Mark", &bg->transform(), {kCenter, {}, {place.size.x * 0.7f, place.size.y * 0.7f}},
                  std::move(offSprite), Color::Rgb(255, 255, 255, 170));
    off->SetRaycastTarget(false);
  }
  auto* mark = Picture("Checkmark", &bg->transform(), {kCenter, {}, {place.size.x * 0.7f, place.size.y * 0.7f}},
                       std::move(checkSprite), check);
  mark->SetRaycastTarget(false);
  // Either pointer may be null when the caller does not need the image. Without an off mark,
  // *offImage is set to null.
  if (offImage) *offImage = off;
  if (checkImage) *checkImage = mark;
  auto* toggle = bg->gameObject().AddComponent<engine::Toggle>();
  toggle->graphic = mark;
  toggle->targetGraphic = bg;
  // The toggle's graphic is already taken by the check mark, so the off mark needs its own
  // component to show the opposite state.
  if (off) bg->gameObject().AddComponent<ToggleOffMark>()->mark = &off->gameObject();
  return toggle;
}

}  // namespace

engine::Toggle* Switch(std::string name, engine::Transform* parent, const Place& place, Color back, Color check,
                       std::shared_ptr<engine::Sprite> backSprite, std::shared_ptr<engine::Sprite> checkSprite,
                       std::shared_ptr<engine::Sprite> offSprite) {
  // Tested before the call, because the call moves offSprite away and the order in which arguments
  // are evaluated is not fixed.
  const bool withOff = offSprite != nullptr;
  return MakeSwitch(std::move(name), parent, place, back, check, std::move(backSprite), std::move(checkSprite), withOff,
                    std::move(offSprite), nullptr, nullptr);
}

engine::Toggle* SwitchShownLater(std::string name, engine::Transform* parent, const Place& place, Color back,
                                 Color check, std::shared_ptr<engine::Sprite> backSprite,
                                 std::function<std::shared_ptr<engine::Sprite>()> checkPicture,
                                 std::function<std::shared_ptr<engine::Sprite>()> offPicture) {
  engine::Image* off = nullptr;
  engine::Image* mark = nullptr;
  // Both pictures start as null, so the presence of the off mark is decided by whether offPicture
  // holds a function, not by a sprite as in Switch.
  auto* toggle = MakeSwitch(std::move(name), parent, place, back, check, std::move(backSprite), nullptr,
                            static_cast<bool>(offPicture), nullptr, &off, &mark);
  ShowWhenShown(mark, std::move(checkPicture));
  if (off) ShowWhenShown(off, std::move(offPicture));
  return toggle;
}

engine::Image* FillOf(engine::Slider& bar) {
  auto* fill = bar.fillRect.get();
  // Null means that the bar has no fill rectangle or that its object carries no Image, so callers
  // need to check.
  return fill ? fill->gameObject().GetComponent<engine::Image>() : nullptr;
}

}  // namespace ui
