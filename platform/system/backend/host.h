#pragma once
// The game's window and main-loop host: the SDL window (or the offscreen one
// of --headless), its renderer, the render backend installed as the engine's
// render hook, device events translated into the engine, the audio device
// and screenshots.
//
// The loop itself belongs to the caller:
//
//   engine::Host host;
//   std::string error;
//   if (!host.Open(options, &error)) {
//     if (host.noDisplay()) { /* say so in one line, retry with headless = true */ }
//     else { /* report error, exit */ }
//   }
//   engine::Engine::Start(firstScene);
//   while (host.RunFrame()) { /* stop after N frames or S seconds of Time */ }
//   host.SaveScreenshot(path);        // optional: the last frame as PNG
//   engine::Engine::Shutdown();
//   host.Close();
//   engine::Prefs::Close();
//
// RunFrame returns false once the window was closed (or the engine was asked
// to quit). Only one Host can be open at a time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/backend/font_locator.h"
#include "platform/render/backend/render_backend.h"

namespace engine {

struct HostOptions {
  // Offscreen video driver and software renderer, fixed 1/60 s frames as fast
  // as the CPU allows, links recorded instead of opened. Audio plays only when
  // SDL_AUDIODRIVER names a driver; each frame then waits until the device
  // has taken that frame's length of sound, so the run is heard whole.
  bool headless = false;
  // Window (or offscreen picture) size in pixels; values outside
  // 1..kMaxSide fall back to the default.
  int width = 1280;
  int height = 720;
  std::string title = "Crate Hauler";
  bool audio = true;
  bool vsync = true;
  // Record links instead of opening them in a window too (e2e runs under Xvfb).
  bool recordUrls = false;
  // Whether a headless run draws every frame. Nobody sees those frames, and
  // software drawing costs more than the whole simulation, so the game turns
  // it off and draws only for a screenshot; tests of the renderer keep it on.
  bool drawHeadlessFrames = true;
  // Replaces the system font lookup (tests).
  std::optional<FontFiles> fonts;
};

class Host {
 public:
  static constexpr int kMaxSide = 8192;

  Host();
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Opens the window, renderer and audio device. On failure returns false
  // with a one-line reason in `error`; noDisplay() then tells whether it was
  // the lack of a display (so the caller can fall back to headless).
  bool Open(const HostOptions& options, std::string* error = nullptr);
  // Removes the render hook and closes everything; safe to call twice.
  void Close();

  bool isOpen() const;
  bool noDisplay() const { return noDisplay_; }
  bool headless() const;
  bool vsync() const;
  bool audioOpen() const;
  const char* rendererName() const;
  // The output in pixels (also Screen::width/height).
  int width() const;
  int height() const;
  // SDL's id of the window (0 when closed), for tests that push window events.
  uint32_t windowId() const;
  // Game controllers plugged in and opened.
  int controllersOpen() const;

  // Takes the queued SDL events into the engine; false once the window was
  // closed (Engine::RequestQuit has then been called).
  bool PumpEvents();
  // The duration of the next frame: 1/60 s headless, the real time since the
  // previous frame (at most 0.1 s) in a window.
  double NextFrameSeconds();
  // PumpEvents, Engine::Frame (which draws and presents through the render
  // hook) and, in a window without vsync, a sleep holding ~60 frames/s
  // (headless with an audio device, the wait for the device instead).
  // False when the loop should end.
  bool RunFrame();
  bool RunFrame(double seconds);
  // The frames from now on only let the run wind down (a headless run
  // waiting for its downloads to end): game controllers, which come up as
  // the second frame begins, stay down if they are not up yet.
  void Finishing();
  // What the render hook does: draw the current state and present it.
  void RenderFrame();
  // Draws the current state again (the same picture as the last frame) and
  // writes it as PNG, atomically. False with the reason in `error`.
  bool SaveScreenshot(const std::filesystem::path& path, std::string* error = nullptr);

  // F11: desktop fullscreen on and off.
  void ToggleFullscreen();
  bool fullscreen() const;

  RenderStats renderStats() const;
  // The backend drawing this host's frames (null when closed).
  RenderBackend* renderBackend();

 private:
  void KeepPaceWithAudio(double seconds);

  struct Impl;
  void SyncSize();
  std::unique_ptr<Impl> impl_;
  bool noDisplay_ = false;
};

}  // namespace engine
