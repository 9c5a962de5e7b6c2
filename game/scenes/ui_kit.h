#pragma once
// Small helpers that scene builders use to lay out the interface: every widget
// is an object with a RectTransform placed by anchors, in canvas units of the
// 1280x720 reference.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/all.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace ui {

using engine::Color;
using engine::Vector2;

struct Place {
  Vector2 anchor{0.5f, 0.5f};  // point of the parent the widget hangs from
  Vector2 position{};          // offset of the pivot from the anchor
  Vector2 size{100, 100};
  Vector2 pivot{0.5f, 0.5f};
};

// Common anchors.
inline constexpr Vector2 kCenter{0.5f, 0.5f};
inline constexpr Vector2 kTopLeft{0, 1};
inline constexpr Vector2 kTop{0.5f, 1};
inline constexpr Vector2 kTopRight{1, 1};
inline constexpr Vector2 kLeft{0, 0.5f};
inline constexpr Vector2 kRight{1, 0.5f};
inline constexpr Vector2 kBottomLeft{0, 0};
inline constexpr Vector2 kBottom{0.5f, 0};
inline constexpr Vector2 kBottomRight{1, 0};

engine::RectTransform* Node(std::string name, engine::Transform* parent, const Place& place);
// Fills its parent.
engine::RectTransform* Fill(std::string name, engine::Transform* parent);

engine::Image* Picture(std::string name, engine::Transform* parent, const Place& place,
                       std::shared_ptr<engine::Sprite> sprite, Color color = Color::White());
engine::Text* Label(std::string name, engine::Transform* parent, const Place& place, std::string_view text,
                    int fontSize, Color color = Color::White(),
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool bold = false);
// A button with a background picture and an optional caption.
engine::Button* PushButton(std::string name, engine::Transform* parent, const Place& place,
                           std::shared_ptr<engine::Sprite> sprite, Color color, std::string_view caption = {},
                           int fontSize = 28);
// A horizontal bar: background, fill and an optional handle.
engine::Slider* Bar(std::string name, engine::Transform* parent, const Place& place, Color back, Color fill,
                    std::shared_ptr<engine::Sprite> backSprite = nullptr,
                    std::shared_ptr<engine::Sprite> fillSprite = nullptr, bool handle = false);
// `offSprite`, when given, is shown in the check mark's place while the toggle
// is off, so a switched-off toggle still says what it switches.
engine::Toggle* Switch(std::string name, engine::Transform* parent, const Place& place, Color back, Color check,
                       std::shared_ptr<engine::Sprite> backSprite = nullptr,
                       std::shared_ptr<engine::Sprite> checkSprite = nullptr,
                       std::shared_ptr<engine::Sprite> offSprite = nullptr);
// The same with its check and off pictures read when each first shows
// (pictures_on_show.h): for a switch in a panel most starts never open. The
// scene must end with AddPictureLoader().
engine::Toggle* SwitchShownLater(std::string name, engine::Transform* parent, const Place& place, Color back,
                                 Color check, std::shared_ptr<engine::Sprite> backSprite,
                                 std::function<std::shared_ptr<engine::Sprite>()> checkPicture,
                                 std::function<std::shared_ptr<engine::Sprite>()> offPicture);

// The fill image of a bar made by Bar().
engine::Image* FillOf(engine::Slider& bar);

}  // namespace ui
