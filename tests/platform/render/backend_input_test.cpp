// SDL events as the game sees them: pushed into SDL's queue, taken in by the
// host's frame, read back through Input and the pause messages.
#include <SDL2/SDL.h>

#include <vector>

#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/system/application.h"
#include "platform/system/backend/event_translator.h"
#include "tests/platform/render/backend_fixture.h"

namespace backendtest {
namespace {

using namespace engine;

// What components saw in the last frame.
struct Probe : Component {
  // Replaced on each Update, so after a frame it holds that frame's pointers only, including ones
  // that have just ended.
  std::vector<Pointer> pointers;
  bool zDown = false, zHeld = false, zUp = false;
  // Unlike the fields above it is never cleared: it lists the pause messages of the whole test in
  // order, so a repeated pause would show up as an extra entry.
  std::vector<bool> pauses;
  void Update() override {
    pointers = Input::pointers();
    zDown = Input::GetKeyDown(Key::Z);
    zHeld = Input::GetKey(Key::Z);
    zUp = Input::GetKeyUp(Key::Z);
  }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  // Returns null when no pointer has the id. The result points into the vector that the next
  // Update overwrites, so look the pointer up again after running a frame.
  const Pointer* Find(int id) const {
    for (const Pointer& p : pointers)
      if (p.id == id) return &p;
    return nullptr;
  }
};

// Feeds hand-made SDL events to a 640x360 host and reads the outcome from a probe component. A
// pushed event only waits in the queue, so a test must call Frame() before it checks anything.
class HostInput : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    OpenHost(640, 360);
    StartCanvasScene([this] { probe = GameObject::Create("Probe")->AddComponent<Probe>(); });
    host.RunFrame(test::kFrame);
    windowId = host.windowId();
  }

  // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it. The
  // assertion leaves just this helper, so the calling test carries on after a failure.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // SDL_Event is a union, so the type decides whether the motion or the button part is filled in.
  // Passing SDL_TOUCH_MOUSEID as which marks the event as one SDL derives from a touch.
  static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  // Finger positions are fractions of the window, not pixels: at 640x360, (0.25, 0.5) is pixel
  // (160, 180).
  static void Finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    Push(e);
  }
  static void KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    Push(e);
  }
  // Not static like its neighbours, because the event has to carry the id of the window the host
  // opened.
  void Window(SDL_WindowEventID what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    Push(e);
  }
  void Frame() { ASSERT_TRUE(host.RunFrame(test::kFrame)); }

  Probe* probe = nullptr;
  Uint32 windowId = 0;
};

TEST_F(HostInput, MouseBecomesTheMousePointerInWindowPixels) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
  Frame();
  const Pointer* p = probe->Find(Input::kMousePointerId);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->phase, PointerPhase::Began);
  // The position matches the event exactly: y still counts down from the top edge.
  EXPECT_EQ(p->position, (Vector2{100, 50}));

  Mouse(SDL_MOUSEMOTION, 120, 60);
  Frame();
  ASSERT_NE(p = probe->Find(Input::kMousePointerId), nullptr);
  EXPECT_EQ(p->phase, PointerPhase::Moved);
  EXPECT_EQ(p->position, (Vector2{120, 60}));

  Mouse(SDL_MOUSEBUTTONUP, 130, 70);
  Frame();
  ASSERT_NE(p = probe->Find(Input::kMousePointerId), nullptr);
  EXPECT_EQ(p->phase, PointerPhase::Ended);
  // A released pointer is listed for one frame as Ended and is gone in the next.
  Frame();
  EXPECT_TRUE(probe->pointers.empty());
}

TEST_F(HostInput, TouchMakesPointersPerFingerAndItsMouseEchoIsIgnored) {
  Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
  // The echo lands on the first finger's own pixel, 0.25 * 640 = 160 and 0.5 * 360 = 180. If it
  // were taken in, the list below would hold three pointers.
  Mouse(SDL_MOUSEBUTTONDOWN, 160, 180, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERDOWN, 77, 0.75f, 0.5f);
  Frame();
  ASSERT_EQ(probe->pointers.size(), 2u);
  // Ids are handed out from 0 in the order the fingers go down; SDL's own finger ids, 9001 and 77,
  // do not show through.
  const Pointer* gas = probe->Find(0);
  const Pointer* brake = probe->Find(1);
  ASSERT_NE(gas, nullptr);
  ASSERT_NE(brake, nullptr);
  EXPECT_EQ(gas->position, (Vector2{160, 180}));
  EXPECT_EQ(brake->position, (Vector2{480, 180}));

  Finger(SDL_FINGERUP, 9001, 0.25f, 0.5f);
  Finger(SDL_FINGERMOTION, 77, 0.8f, 0.5f);
  Frame();
  EXPECT_EQ(probe->Find(0)->phase, PointerPhase::Ended);
  EXPECT_EQ(probe->Find(1)->position, (Vector2{512, 180}));
  // A new finger takes the free id again.
  Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
  Frame();
  ASSERT_NE(probe->Find(0), nullptr);
  // Finger 77 is still down and keeps id 1, so the newcomer gets the 0 that finger 9001 gave up.
  EXPECT_EQ(probe->Find(0)->phase, PointerPhase::Began);
  EXPECT_EQ(probe->Find(Input::kMousePointerId), nullptr);
}

TEST_F(HostInput, KeysAreTakenByPositionAndRepeatsIgnored) {
  KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Z);
  Frame();
  EXPECT_TRUE(probe->zDown);
  KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Z, true);
  Frame();
  EXPECT_FALSE(probe->zDown);
  EXPECT_TRUE(probe->zHeld);
  KeyEvent(SDL_KEYUP, SDL_SCANCODE_Z);
  Frame();
  EXPECT_TRUE(probe->zUp);
  EXPECT_FALSE(probe->zHeld);
}

TEST_F(HostInput, FocusLossPausesAndLetsGoOfEverythingHeld) {
  KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Z);
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  Frame();
  ASSERT_EQ(probe->pointers.size(), 2u);

  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Frame();
  EXPECT_EQ(probe->pauses, std::vector<bool>{true});
  EXPECT_TRUE(Application::isPaused());
  // No key-up, button-up or finger-up was pushed: the focus loss alone ends them. The probe's
  // Update still runs in this frame, which is how components get to see the release.
  EXPECT_TRUE(probe->zUp);
  ASSERT_EQ(probe->pointers.size(), 2u);
  for (const Pointer& p : probe->pointers) EXPECT_EQ(p.phase, PointerPhase::Ended);

  // Minimised as well: still one pause; both must be over to resume.
  Window(SDL_WINDOWEVENT_MINIMIZED);
  Frame();
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frame();
  // Focus is back but the window is still minimised, so no resume message has been sent yet.
  EXPECT_EQ(probe->pauses, std::vector<bool>{true});
  Window(SDL_WINDOWEVENT_RESTORED);
  Frame();
  EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
  EXPECT_FALSE(Application::isPaused());
}

TEST_F(HostInput, TheWindowsOwnOpeningPausesNothingButALaterHideDoes) {
  // Shown, hidden, shown: what an X server without a window manager reports
  // as the window opens.
  Window(SDL_WINDOWEVENT_SHOWN);
  Window(SDL_WINDOWEVENT_HIDDEN);
  Frame();
  Window(SDL_WINDOWEVENT_SHOWN);
  Frame();
  EXPECT_TRUE(probe->pauses.empty());
  EXPECT_FALSE(Application::isPaused());

  // Once the opening frames have passed, the same hidden event counts as a real hide.
  for (int i = 0; i < EventTranslator::kOpeningFrames; ++i) Frame();
  Window(SDL_WINDOWEVENT_HIDDEN);
  Frame();
  EXPECT_EQ(probe->pauses, std::vector<bool>{true});
  Window(SDL_WINDOWEVENT_SHOWN);
  Frame();
  EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
}

// What a game controller's buttons and axes become.
struct PadProbe : Component {
  // Both lists grow over the whole test. Within one frame the keys are added in the order of the
  // Key values, not in the order the events arrived.
  std::vector<Key> down, up;
  void Update() override {
    for (size_t k = 0; k < kKeyCount; ++k) {
      if (Input::GetKeyDown(static_cast<Key>(k))) down.push_back(static_cast<Key>(k));
      if (Input::GetKeyUp(static_cast<Key>(k))) up.push_back(static_cast<Key>(k));
    }
  }
};

TEST_F(HostInput, AGameControllerIsOpenedWhenPluggedInAndItsButtonsAndTriggersBecomeKeys) {
  auto* pad = GameObject::Create("Pad Probe")->AddComponent<PadProbe>();
  // A controller plugged in while the game runs.
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  // The call returns a device index, which may be 0; a negative value means failure.
  ASSERT_GE(device, 0) << SDL_GetError();
  Frame();
  Frame();
  EXPECT_EQ(host.controllersOpen(), 1);

  auto button = [](Uint8 which, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = which;
    Push(e);
  };
  auto axis = [](Uint8 which, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = which;
    e.caxis.value = value;
    Push(e);
  };
  button(SDL_CONTROLLER_BUTTON_A, true);
  button(SDL_CONTROLLER_BUTTON_START, true);
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  Frame();
  EXPECT_EQ(pad->down, (std::vector<Key>{Key::PadA, Key::PadStart, Key::PadRightTrigger, Key::PadLeft}));
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 14000);  // between the two marks: still pressed
  Frame();
  // Asked of Input directly, since the probe records only presses and releases, not held keys.
  EXPECT_TRUE(Input::GetKey(Key::PadRightTrigger));
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  Frame();
  // A single entry also proves that the drop to 14000 caused no release of its own.
  EXPECT_EQ(pad->up, std::vector<Key>{Key::PadRightTrigger});

  // Unplugged: everything it held is let go.
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  Frame();
  Frame();
  EXPECT_EQ(host.controllersOpen(), 0);
  // The test never pushed a button-up for A or centred the stick, so only the unplugging can have
  // released them.
  EXPECT_FALSE(Input::GetKey(Key::PadA));
  EXPECT_FALSE(Input::GetKey(Key::PadLeft));
}

// A virtual controller plugged in before the host opens, and the host opened
// on a scene that reads it.
class PadBeforeStart : public HostFixture {
 protected:
  // The order matters: attaching needs the joystick subsystem, and the host must find the device
  // already there. A failed assertion leaves only this helper, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  void PlugInAndOpen() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device_, 0) << SDL_GetError();
    OpenHost(640, 360);
    StartCanvasScene([] { GameObject::Create("Pad Probe")->AddComponent<PadProbe>(); });
  }
  // Undoes PlugInAndOpen in reverse. The joystick subsystem is counted by SDL and is given up
  // last, because detaching still needs it.
  void CloseAndUnplug() {
    host.Close();
    EXPECT_EQ(SDL_JoystickDetachVirtual(device_), 0) << SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  int device_ = -1;
};

// A controller already plugged in when the game starts is opened too, once
// the first frame is out (the controller subsystem comes up after it).
TEST_F(PadBeforeStart, AGameControllerPluggedInBeforeTheStartIsOpenedAfterTheFirstFrame) {
  ASSERT_NO_FATAL_FAILURE(PlugInAndOpen());
  for (int i = 0; i < 3; ++i) host.RunFrame(test::kFrame);
  EXPECT_EQ(host.controllersOpen(), 1);
  CloseAndUnplug();
}

// A run that only finishes after its first frame (a headless run waiting for
// its downloads) leaves the controller subsystem down.
TEST_F(PadBeforeStart, AFinishingRunDoesNotBringUpGameControllers) {
  ASSERT_NO_FATAL_FAILURE(PlugInAndOpen());
  host.RunFrame(test::kFrame);
  // Called after the first frame but before the later ones, in which the controller would
  // otherwise be opened.
  host.Finishing();
  for (int i = 0; i < 3; ++i) host.RunFrame(test::kFrame);
  EXPECT_EQ(host.controllersOpen(), 0);
  // Stricter than the count above, which would also be 0 with the subsystem up and no controller
  // opened.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
  CloseAndUnplug();
}

TEST_F(HostInput, ResizeUpdatesScreenAndCameraAspect) {
  // The offscreen window really changes size; the event is what SDL then sends.
  SDL_SetWindowSize(SDL_GetWindowFromID(windowId), 400, 400);
  Frame();
  EXPECT_EQ(Screen::width(), 400);
  EXPECT_EQ(Screen::height(), 400);
  // 400 / 400 is 1, while the opening size gave 640 / 360, about 1.78, so the camera must have
  // followed the resize.
  EXPECT_FLOAT_EQ(Camera::main()->aspect(), 1.0f);
  EXPECT_EQ(host.width(), 400);
}

TEST_F(HostInput, ClosingTheWindowEndsTheRun) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  Push(e);
  // RunFrame is called directly because Frame() asserts that the run goes on, and here false is
  // the expected answer.
  EXPECT_FALSE(host.RunFrame(test::kFrame));
  EXPECT_TRUE(Engine::quitRequested());
}

}  // namespace
}  // namespace backendtest
