#include "game/scenes/ui_art.h"

#include "platform/render/texture2d.h"

namespace UiArt {
namespace {
// A plain white square, one per role, until the role has a picture of its own.
SpritePtr Plain() {
  auto texture = engine::Texture2D::Create(4, 4, engine::Color32{255, 255, 255, 255});
  return engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 100);
}
}  // namespace
#define UI_ART_PLAIN(name) \
  SpritePtr name() {       \
    static SpritePtr s = Plain(); \
    return s;              \
  }
UI_ART_PLAIN(Panel)
UI_ART_PLAIN(Button)
UI_ART_PLAIN(BarBack)
UI_ART_PLAIN(BarFill)
UI_ART_PLAIN(Spinner)
UI_ART_PLAIN(StarFull)
UI_ART_PLAIN(StarEmpty)
UI_ART_PLAIN(Lock)
UI_ART_PLAIN(Coin)
UI_ART_PLAIN(Gem)
UI_ART_PLAIN(Crate)
UI_ART_PLAIN(FuelPump)
UI_ART_PLAIN(GasPedal)
UI_ART_PLAIN(BrakePedal)
UI_ART_PLAIN(GaugeFace)
UI_ART_PLAIN(Needle)
UI_ART_PLAIN(Pause)
UI_ART_PLAIN(Round)
#undef UI_ART_PLAIN
}  // namespace UiArt
