#pragma once
// Pictures of the menu that the first frame does not show (the hidden tabs'
// vehicle, stage and upgrade icons, the stage cards the levels tab is not on)
// are read from the disk cache when their image first comes into view, not
// while the menu is built: most of a start's reading is pictures, and most of
// those sit in tabs a player may never open.
//
// An image handed to ShowWhenShown has no sprite until then. The loader that
// fills them (AddPictureLoader) must be the last object the scene creates, so
// its Update runs after every other one: whatever a tab button or a selector
// shows during a frame's Updates gets its picture before that frame is drawn.
#include <functional>
#include <memory>

#include "platform/render/sprite.h"
#include "platform/ui/image.h"

using PictureMaker = std::function<std::shared_ptr<engine::Sprite>()>;

// `image` gets `make()` as its sprite before it is first drawn.
void ShowWhenShown(engine::Image* image, PictureMaker make);
// Takes over every image handed to ShowWhenShown since the last call.
void AddPictureLoader();
