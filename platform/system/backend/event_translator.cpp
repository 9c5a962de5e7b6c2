/*
 * Turns each SDL event into queued input, a change of application state or an action returned to
 * the host. Handle picks the handler by event type; the mouse, each finger and each key have a
 * held state here, and an up is queued only for something recorded as down. Keyboard and
 * controller input meet in SetKey, which drops repeats. Losing focus or being minimised runs
 * ReleaseAll, which clears the same held states. Sizes must be set before pointer positions mean
 * anything, and EndFrame must run once a frame for the opening grace period to end.
 */
#include "platform/system/backend/event_translator.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/input.h"
#include "platform/system/application.h"
#include "platform/system/backend/key_map.h"

namespace engine {

// The host calls this after it has drained a frame's events, so positions are scaled by the sizes
// from the sync before them.
void EventTranslator::SetSizes(int windowWidth, int windowHeight, int outputWidth, int outputHeight) {
  // Window sizes are divisors in WindowToPixels, so they are kept at 1 or more; output sizes only
  // multiply and may be 0.
  windowW_ = static_cast<float>(std::max(1, windowWidth));
  windowH_ = static_cast<float>(std::max(1, windowHeight));
  outputW_ = static_cast<float>(std::max(0, outputWidth));
  outputH_ = static_cast<float>(std::max(0, outputHeight));
}

Vector2 EventTranslator::WindowToPixels(float x, float y) const {
  // In an 800x600 window with a 1600x1200 output, the point (100, 50) becomes (200, 100).
  return {x * outputW_ / windowW_, y * outputH_ / windowH_};
}

// SDL gives finger positions as fractions of the window, so the window size plays no part: (0.5,
// 0.25) on a 1920x1080 output is (960, 270).
Vector2 EventTranslator::FingerToPixels(float nx, float ny) const { return {nx * outputW_, ny * outputH_}; }

int EventTranslator::fingersHeld() const {
  return static_cast<int>(std::count_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.used; }));
}

EventTranslator::Action EventTranslator::Handle(const SDL_Event& e) {
  Action action = Action::None;
  switch (e.type) {
    case SDL_QUIT:
      action = Action::Quit;
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(e, action);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      Application::SetMinimized(true);
      // The ups are queued now because the real ones may go elsewhere once the game is in the
      // background.
      ReleaseAll();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      Application::SetMinimized(false);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(e, e.type == SDL_KEYDOWN, action);
      break;
    // Touches also arrive as synthetic mouse events; the finger events
    // already carry them, with their own ids.
    case SDL_MOUSEBUTTONDOWN:
      // A second left press while one is held is dropped, so the mouse pointer never goes down
      // twice without an up between.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseHeld_) break;
      mouseHeld_ = true;
      mouseLast_ = WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      Input::QueuePointerDown(Input::kMousePointerId, mouseLast_.x, mouseLast_.y);
      break;
    case SDL_MOUSEMOTION:
      // Moves count only during a drag; with no button held, nothing is queued.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
      mouseLast_ = WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      Input::QueuePointerMove(Input::kMousePointerId, mouseLast_.x, mouseLast_.y);
      break;
    case SDL_MOUSEBUTTONUP:
      // After ReleaseAll has let the button go, the real release finds mouseHeld_ false and is
      // dropped here, so no second up is queued.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
      mouseHeld_ = false;
      mouseLast_ = WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      Input::QueuePointerUp(Input::kMousePointerId, mouseLast_.x, mouseLast_.y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleFinger(e);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      HandleController(e);
      break;
    default:
      break;
  }
  return action;
}

void EventTranslator::HandleWindowEvent(const SDL_Event& e, Action& action) {
  if (e.window.windowID != windowId_) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      action = Action::Quit;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      action = Action::Resized;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Application::SetFocused(false);
      ReleaseAll();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Application::SetFocused(true);
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      // With framesOpen_ at 29 a hide is still ignored; at 30 it pauses the game. An actual
      // minimise, below, has no such grace.
      if (framesOpen_ < kOpeningFrames) break;
      Application::SetMinimized(true);
      ReleaseAll();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      Application::SetMinimized(true);
      ReleaseAll();
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      // Focus is tracked apart from this: a window shown again without focus leaves the game
      // paused.
      Application::SetMinimized(false);
      action = Action::Resized;
      break;
    default:
      break;
  }
}

void EventTranslator::HandleKey(const SDL_Event& e, bool down, Action& action) {
  // Auto-repeat is dropped before the F11 test, or holding F11 would flip fullscreen back and
  // forth.
  if (down && e.key.repeat) return;
  if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) action = Action::ToggleFullscreen;
  const auto key = KeyFromScancode(e.key.keysym.scancode);
  // Scancodes without an engine key are ignored. F11 gets this lookup too, besides returning its
  // action.
  if (key) SetKey(*key, down);
}

void EventTranslator::SetKey(Key key, bool down) {
  const auto bit = static_cast<size_t>(key);
  // Passes on changes only: a down for a held key or an up for a free one queues nothing. This
  // lets axis motion and ReleaseAll's late key-ups call it freely.
  if (down == keysHeld_.test(bit)) return;
  keysHeld_.set(bit, down);
  if (down)
    Input::QueueKeyDown(key);
  else
    Input::QueueKeyUp(key);
}

void EventTranslator::HandleController(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // `which` is the device index here; every later event names the instance.
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
      // A controller that cannot be opened is skipped, with no entry in pads_.
      if (!pad) return;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      for (const Pad& p : pads_)
        if (p.id == id) {
          SDL_GameControllerClose(pad);  // SDL holds one handle per device; keep the first
          return;
        }
      pads_.push_back({id, pad});
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == e.cdevice.which; });
      // A device that was never opened here has no handle to close and no keys to let go.
      if (it == pads_.end()) return;
      SDL_GameControllerClose(static_cast<SDL_GameController*>(it->handle));
      pads_.erase(it);
      // Whatever it held is let go, as when the window loses focus.
      for (Key k : {Key::PadA, Key::PadB, Key::PadX, Key::PadY, Key::PadStart, Key::PadBack, Key::PadLeftTrigger,
                    Key::PadRightTrigger, Key::PadUp, Key::PadDown, Key::PadLeft, Key::PadRight})
        SetKey(k, false);
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
          SetKey(Key::PadA, down);
          break;
        case SDL_CONTROLLER_BUTTON_B:
          SetKey(Key::PadB, down);
          break;
        case SDL_CONTROLLER_BUTTON_X:
          SetKey(Key::PadX, down);
          break;
        case SDL_CONTROLLER_BUTTON_Y:
          SetKey(Key::PadY, down);
          break;
        case SDL_CONTROLLER_BUTTON_START:
          SetKey(Key::PadStart, down);
          break;
        case SDL_CONTROLLER_BUTTON_BACK:
          SetKey(Key::PadBack, down);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
          SetKey(Key::PadUp, down);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          SetKey(Key::PadDown, down);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          SetKey(Key::PadLeft, down);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          SetKey(Key::PadRight, down);
          break;
        default:
          break;
      }
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // Past half way counts as pressed; back under a third as released, so a
      // trigger resting near the middle does not flicker.
      const int v = e.caxis.value;
      // Between the two thresholds neither flag is true and the key keeps its state. A trigger at
      // 17000 presses, at 12000 stays pressed and at 10000 releases; climbing back to 12000 leaves
      // it released.
      auto axis = [&](Key key, bool pressed, bool released) {
        if (pressed) SetKey(key, true);
        if (released) SetKey(key, false);
      };
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          axis(Key::PadLeftTrigger, v > 16384, v < 10923);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          axis(Key::PadRightTrigger, v > 16384, v < 10923);
          break;
        case SDL_CONTROLLER_AXIS_LEFTX:
          // Each stick direction is a key of its own, with the signs mirrored for left. A jump
          // from -20000 to 20000 releases PadLeft and presses PadRight in the same event.
          axis(Key::PadLeft, v<-16384, v> - 10923);
          axis(Key::PadRight, v > 16384, v < 10923);
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's y grows downwards
          axis(Key::PadUp, v<-16384, v> - 10923);
          axis(Key::PadDown, v > 16384, v < 10923);
          break;
        default:
          break;
      }
      return;
    }
    default:
      return;
  }
}

// Must run while SDL's controller subsystem is still up; the host calls it just before quitting
// that. It closes handles only and queues no key-ups.
void EventTranslator::CloseControllers() {
  for (const Pad& p : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(p.handle));
  pads_.clear();
}

void EventTranslator::HandleFinger(const SDL_Event& e) {
  const int64_t sdlId = e.tfinger.fingerId;
  const Vector2 p = FingerToPixels(e.tfinger.x, e.tfinger.y);
  // SDL's finger ids can be any 64-bit value, so the finger is looked up by id among the used
  // slots; a stale id in a free slot does not match.
  auto held =
      std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.used && f.sdlId == sdlId; });
  if (e.type == SDL_FINGERDOWN) {
    if (held != fingers_.end()) return;
    // Pointer ids are the slots: small, reused, and never the mouse's -1.
    auto slot = std::find_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.used; });
    // A finger that finds all ten slots taken is never recorded, so its later motion and lift are
    // dropped as well, even if a slot frees up meanwhile.
    if (slot == fingers_.end()) return;
    *slot = {true, sdlId, p};
    // The slot stays fixed while the finger is down. With fingers in slots 0 and 1, lifting the
    // first and adding another gives the new one 0, while the second keeps 1.
    Input::QueuePointerDown(static_cast<int>(slot - fingers_.begin()), p.x, p.y);
    return;
  }
  if (held == fingers_.end()) return;
  const int id = static_cast<int>(held - fingers_.begin());
  // Kept for ReleaseAll, which has no event to take a position from and lifts the finger where it
  // was last seen.
  held->last = p;
  if (e.type == SDL_FINGERMOTION) {
    Input::QueuePointerMove(id, p.x, p.y);
  } else {
    held->used = false;
    Input::QueuePointerUp(id, p.x, p.y);
  }
}

// Each held flag is cleared as its up is queued, so calling this twice is harmless. Nothing is
// pressed again when attention returns: a mouse button or finger still down needs a fresh press.
void EventTranslator::ReleaseAll() {
  if (mouseHeld_) {
    mouseHeld_ = false;
    Input::QueuePointerUp(Input::kMousePointerId, mouseLast_.x, mouseLast_.y);
  }
  for (size_t i = 0; i < fingers_.size(); ++i) {
    if (!fingers_[i].used) continue;
    fingers_[i].used = false;
    Input::QueuePointerUp(static_cast<int>(i), fingers_[i].last.x, fingers_[i].last.y);
  }
  for (size_t k = 0; k < kKeyCount; ++k) {
    if (!keysHeld_.test(k)) continue;
    keysHeld_.reset(k);
    Input::QueueKeyUp(static_cast<Key>(k));
  }
}

}  // namespace engine
