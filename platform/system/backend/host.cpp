#include "platform/system/backend/host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/audio/backend/audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/image_codec.h"
#include "platform/input/screen.h"
#include "platform/render/backend/screenshot.h"
#include "platform/render/camera.h"
#include "platform/system/application.h"
#include "platform/system/atomic_file.h"
#include "platform/system/backend/event_translator.h"
#include "platform/system/frame_clock.h"

namespace engine {
namespace {

Host* g_openHost = nullptr;

// The engine's render hook while a host is open. It keeps whatever hook was
// there before and calls it first; `host` goes null when the host closes, in
// case something has wrapped this hook meanwhile and it cannot be removed.
struct RenderHook {
  std::shared_ptr<Host*> host;
  std::function<void()> previous;
  void operator()() const {
    if (previous) previous();
    if (*host) (*host)->RenderFrame();
  }
};

int SoftwareDriverIndex() {
  for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string_view(info.name) == "software") return i;
  }
  return -1;
}

// With no display SDL still starts its offscreen driver by itself; a window
// nobody can see counts as no display unless SDL_VIDEODRIVER asked for it.
bool ShowsOnAScreen() {
  const char* current = SDL_GetCurrentVideoDriver();
  if (!current) return false;
  const std::string_view driver(current);
  if (driver != "offscreen" && driver != "dummy") return true;
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  return chosen && driver == chosen;
}

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

struct Host::Impl {
  HostOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool vsync = false;
  bool fullscreen = false;
  SDL_RendererInfo info{};
  std::unique_ptr<RenderBackend> backend;
  AudioDevice audio;
  EventTranslator events;
  FrameClock clock{true};
  std::shared_ptr<Host*> hookTarget;
  int width = 0, height = 0;
  bool quit = false;
  bool videoUp = false;
  bool padsTried = false;
  bool padsUp = false;
  bool framesRun = false;
  bool finishing = false;
  std::optional<bool> recordOnlyBefore;  // set once Open has changed it
  // Headless frames with an audio device wait for it (see KeepPaceWithAudio).
  bool audioPacing = false;
  uint64_t audioFramesAtFrameEnd = 0;
};

Host::Host() = default;
Host::~Host() { Close(); }

bool Host::isOpen() const { return impl_ != nullptr; }
bool Host::headless() const { return impl_ && impl_->options.headless; }
bool Host::vsync() const { return impl_ && impl_->vsync; }
bool Host::audioOpen() const { return impl_ && impl_->audio.isOpen(); }
const char* Host::rendererName() const { return impl_ && impl_->info.name ? impl_->info.name : ""; }
int Host::width() const { return impl_ ? impl_->width : 0; }
int Host::height() const { return impl_ ? impl_->height : 0; }
int Host::controllersOpen() const { return impl_ ? impl_->events.controllersOpen() : 0; }

uint32_t Host::windowId() const { return impl_ && impl_->window ? SDL_GetWindowID(impl_->window) : 0; }
bool Host::fullscreen() const { return impl_ && impl_->fullscreen; }

bool Host::Open(const HostOptions& options, std::string* error) {
  noDisplay_ = false;
  if (impl_) return Fail(error, "the window is already open");
  if (g_openHost) return Fail(error, "another window host is already open");
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  HostOptions& o = impl->options;
  if (o.width < 1 || o.width > kMaxSide || o.height < 1 || o.height > kMaxSide) {
    o.width = Screen::kDefaultWidth;
    o.height = Screen::kDefaultHeight;
  }

  if (o.headless) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Otherwise SDL presents the offscreen window through EGL, which on a
    // machine without a GPU means llvmpipe keeping two cores busy.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  }
  // SDL also turns Ctrl-C into a quit event, so a run in a terminal ends the
  // way closing the window does.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    const std::string why = SDL_GetError();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    noDisplay_ = !o.headless;
    return Fail(error, (o.headless ? "cannot start offscreen video: " : "no display available: ") + why);
  }
  impl->videoUp = true;
  impl_ = std::move(impl);
  Impl& m = *impl_;
  if (!o.headless && !ShowsOnAScreen()) {
    const std::string why =
        std::string("no display available (SDL found only its \"") + SDL_GetCurrentVideoDriver() + "\" video driver)";
    Close();
    noDisplay_ = true;
    return Fail(error, why);
  }

  const Uint32 flags = o.headless ? 0u : static_cast<Uint32>(SDL_WINDOW_RESIZABLE);
  m.window =
      SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!m.window) {
    const std::string why = SDL_GetError();
    Close();
    noDisplay_ = !options.headless;
    return Fail(error, "cannot open the window: " + why);
  }
  const Uint32 vsync = o.vsync && !o.headless ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u;
  if (!o.headless) m.renderer = SDL_CreateRenderer(m.window, -1, static_cast<Uint32>(SDL_RENDERER_ACCELERATED) | vsync);
  // SDL paces a software renderer's vsync itself by sleeping.
  if (!m.renderer)
    m.renderer =
        SDL_CreateRenderer(m.window, SoftwareDriverIndex(), static_cast<Uint32>(SDL_RENDERER_SOFTWARE) | vsync);
  if (!m.renderer) {
    const std::string why = SDL_GetError();
    Close();
    return Fail(error, "cannot create a renderer: " + why);
  }
  // Headless frames must never wait for a (simulated) refresh.
  if (o.headless) SDL_RenderSetVSync(m.renderer, 0);
  SDL_GetRendererInfo(m.renderer, &m.info);
  m.vsync = !o.headless && (m.info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  m.events.SetWindowId(SDL_GetWindowID(m.window));
  m.clock = FrameClock(o.headless);
  m.backend = std::make_unique<RenderBackend>(m.renderer, o.fonts);

  m.recordOnlyBefore = Application::recordOnly();
  Application::SetRecordOnly(o.headless || o.recordUrls);
  Application::SetMinimized(false);
  Application::SetFocused(true);
  SyncSize();

  m.hookTarget = std::make_shared<Host*>(this);
  Engine::hooks().render = RenderHook{m.hookTarget, Engine::hooks().render};

  if (o.audio) {
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    if (o.headless && !(chosen && *chosen))
      Debug::Log("Audio: headless run without SDL_AUDIODRIVER; the game is silent");
    else
      m.audioPacing = m.audio.Open() && o.headless;
  }
  g_openHost = this;
  return true;
}

void Host::Close() {
  if (!impl_) return;
  Impl& m = *impl_;
  if (m.hookTarget) {
    auto& hook = Engine::hooks().render;
    if (const auto* mine = hook.target<RenderHook>(); mine && mine->host == m.hookTarget) hook = mine->previous;
    *m.hookTarget = nullptr;
  }
  m.audio.Close();
  m.backend.reset();
  if (m.recordOnlyBefore) Application::SetRecordOnly(*m.recordOnlyBefore);
  if (m.renderer) SDL_DestroyRenderer(m.renderer);
  if (m.window) SDL_DestroyWindow(m.window);
  m.events.CloseControllers();
  if (m.padsUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (m.videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  impl_.reset();
  if (g_openHost == this) g_openHost = nullptr;
}

void Host::SyncSize() {
  Impl& m = *impl_;
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(m.window, &ww, &wh);
  if (SDL_GetRendererOutputSize(m.renderer, &ow, &oh) != 0) ow = ww, oh = wh;
  m.width = ow;
  m.height = oh;
  m.events.SetSizes(ww, wh, ow, oh);
  if (Screen::width() != ow || Screen::height() != oh) Screen::SetSize(ow, oh);
  if (oh > 0)
    if (Camera* cam = Camera::main()) cam->SetAspect(static_cast<float>(ow) / static_cast<float>(oh));
}

bool Host::PumpEvents() {
  if (!impl_) return false;
  Impl& m = *impl_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (m.events.Handle(e)) {
      case EventTranslator::Action::Quit:
        m.quit = true;
        break;
      case EventTranslator::Action::ToggleFullscreen:
        ToggleFullscreen();
        break;
      case EventTranslator::Action::Resized:
      case EventTranslator::Action::None:
        break;
    }
  }
  m.events.EndFrame();
  // Also after a fresh run reset the Screen to its default size.
  SyncSize();
  if (m.quit) Engine::RequestQuit();
  return !m.quit;
}

void Host::Finishing() {
  if (impl_) impl_->finishing = true;
}

double Host::NextFrameSeconds() { return impl_ ? impl_->clock.NextFrame() : FrameClock::kFixedFrameSeconds; }

bool Host::RunFrame() { return RunFrame(NextFrameSeconds()); }

bool Host::RunFrame(double seconds) {
  // Game controllers work without setup and may come and go while the game
  // runs: SDL reports every one plugged in (also those present at start) as
  // an added device, which the event translator opens. Bringing the subsystem
  // up scans the input devices and reads SDL's controller database, a tenth of
  // the start-up, so it waits until the first frame is out and comes up as the
  // second begins (its added devices are taken in by that frame's events). A
  // run that is only finishing never brings it up.
  if (impl_ && impl_->framesRun && !impl_->padsTried && !impl_->finishing) {
    impl_->padsTried = true;
    impl_->padsUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  }
  if (!PumpEvents()) return false;
  Engine::Frame(seconds);
  if (!impl_) return false;
  KeepPaceWithAudio(seconds);
  impl_->framesRun = true;
  // A minimised window may present without waiting for vsync; do not spin.
  if (!impl_->options.headless && (!impl_->vsync || Application::isMinimized()))
    impl_->clock.LimitTo(FrameClock::kFixedFrameSeconds);
  return !Engine::quitRequested();
}

// Headless frames run faster than real time, while the device takes sound at
// its own pace on its own thread: left alone, a busy machine could run a whole
// level between two of its blocks, and the level would never be heard. So each
// frame waits until the device has taken at least that frame's length of
// sound. A device that stops taking sound for seconds ends the waiting for the
// rest of the run rather than holding it up.
void Host::KeepPaceWithAudio(double seconds) {
  Impl& m = *impl_;
  if (!m.audioPacing || !m.audio.isOpen()) return;
  constexpr auto kPatience = std::chrono::seconds(5);
  const auto want = m.audioFramesAtFrameEnd + static_cast<uint64_t>(std::max(0.0, seconds) * m.audio.sampleRate());
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  uint64_t now = m.audio.framesRendered();
  while (now < want) {
    if (std::chrono::steady_clock::now() > giveUp) {
      Debug::LogWarning("Audio: the device stopped taking sound; headless frames no longer wait for it");
      m.audioPacing = false;
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    now = m.audio.framesRendered();
  }
  m.audioFramesAtFrameEnd = now;
}

void Host::RenderFrame() {
  if (!impl_) return;
  if (impl_->options.headless && !impl_->options.drawHeadlessFrames) return;
  impl_->backend->Draw();
  SDL_RenderPresent(impl_->renderer);
  impl_->backend->EndFrame();
}

bool Host::SaveScreenshot(const std::filesystem::path& path, std::string* error) {
  if (!impl_) return Fail(error, "no window is open");
  impl_->backend->Draw();
  auto image = ReadRendererPixels(impl_->renderer, error);
  if (!image) return false;
  const std::vector<uint8_t> png = EncodePng(*image);
  if (png.empty()) return Fail(error, "cannot encode the picture as PNG");
  return WriteFileAtomically(path, png, error);
}

void Host::ToggleFullscreen() {
  if (!impl_ || impl_->options.headless) return;
  Impl& m = *impl_;
  const bool on = !m.fullscreen;
  if (SDL_SetWindowFullscreen(m.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) m.fullscreen = on;
  SyncSize();
}

RenderStats Host::renderStats() const { return impl_ ? impl_->backend->stats() : RenderStats{}; }

RenderBackend* Host::renderBackend() { return impl_ ? impl_->backend.get() : nullptr; }

}  // namespace engine
