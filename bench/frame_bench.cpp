// A real frame of the game (the menu, and levels 5 and 18 as the level scene
// builder makes them, ten seconds into the drive) on the software renderer at
// 1280x720, against bare SDL2 in the same run:
//
//   FrameVsReplay     the same triangles and textures, recorded from the
//                     game's frame, submitted straight to SDL_RenderGeometry
//                     (what the engine adds on top of SDL; goal <= 1.2)
//   FrameVsBareSdl    a plain SDL2 frame of the same kind: clear, 200 blended
//                     triangles and 20 text labels (goal <= 2)
//   WindowedVsReplay  the game's whole frame in a window (simulation, drawing
//                     and present, OpenGL when there is one) against the
//                     recorded triangles presented in the same window; CPU
//                     time of the process, every thread (goal <= 1.2). Needs
//                     a display: `make bench` runs it under Xvfb.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/side_by_side.h"
#include "game/level/autopilot.h"
#include "game/scenes/game_scenes.h"
#include "platform/core/all.h"
#include "platform/prefs/prefs.h"
#include "platform/render/backend/font_locator.h"
#include "platform/system/backend/host.h"
#include "platform/ui/standard_hooks.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFrame = 1.0 / 60;

// One frame's draw calls as the backend made them.
struct Replay {
  struct Call {
    SDL_Texture* texture;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    bool clipped;
    SDL_Rect clip;
    SDL_BlendMode blend;          // the texture's, or the renderer's for untextured ones
    std::vector<SDL_Rect> fills;  // an SDL_RenderFillRects call instead, in `color`
    SDL_Color color;
  };
  SDL_Renderer* renderer = nullptr;
  SDL_Color clear{0, 0, 0, 255};
  std::vector<Call> calls;

  template <class Frame>
  void Record(engine::Host& host, Frame frame) {
    calls.clear();
    renderer = nullptr;
    host.renderBackend()->SetDrawTap([this](SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int nv,
                                            const int* idx, int ni, const SDL_Rect* rects, int nr) {
      if (!renderer) {
        renderer = r;
        SDL_GetRenderDrawColor(r, &clear.r, &clear.g, &clear.b, &clear.a);
      }
      Call c{t,
             v ? std::vector<SDL_Vertex>(v, v + nv) : std::vector<SDL_Vertex>(),
             idx ? std::vector<int>(idx, idx + ni) : std::vector<int>(),
             SDL_RenderIsClipEnabled(r) == SDL_TRUE,
             {},
             SDL_BLENDMODE_BLEND,
             rects ? std::vector<SDL_Rect>(rects, rects + nr) : std::vector<SDL_Rect>(),
             {}};
      SDL_GetRenderDrawColor(r, &c.color.r, &c.color.g, &c.color.b, &c.color.a);
      SDL_RenderGetClipRect(r, &c.clip);
      if (t)
        SDL_GetTextureBlendMode(t, &c.blend);
      else
        SDL_GetRenderDrawBlendMode(r, &c.blend);
      calls.push_back(std::move(c));
    });
    frame();
    host.renderBackend()->SetDrawTap(nullptr);
  }

  void Draw() {
    // The game's textures keep their own blend modes between its frames.
    resting.clear();
    for (const Call& c : calls)
      if (c.texture) {
        SDL_BlendMode m;
        SDL_GetTextureBlendMode(c.texture, &m);
        resting.emplace_back(c.texture, m);
      }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer);
    for (const Call& c : calls) {
      SDL_RenderSetClipRect(renderer, c.clipped ? &c.clip : nullptr);
      if (c.texture)
        SDL_SetTextureBlendMode(c.texture, c.blend);
      else
        SDL_SetRenderDrawBlendMode(renderer, c.blend);
      if (!c.fills.empty()) {
        SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRects(renderer, c.fills.data(), static_cast<int>(c.fills.size()));
        continue;
      }
      SDL_RenderGeometry(renderer, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()), c.indices.data(),
                         static_cast<int>(c.indices.size()));
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (auto it = resting.rbegin(); it != resting.rend(); ++it) SDL_SetTextureBlendMode(it->first, it->second);
    SDL_RenderPresent(renderer);
  }
  std::vector<std::pair<SDL_Texture*, SDL_BlendMode>> resting;

  size_t triangles() const {
    size_t n = 0;
    for (const Call& c : calls) n += c.indices.size() / 3 + 2 * c.fills.size();
    return n;
  }
};

// The game in a host of its own, at one of its scenes.
struct Game {
  engine::Host host;
  bool ok = false;

  explicit Game(bool headless) {
    static const bool ready = [] {
      engine::Debug::SetQuiet(true);
      engine::InstallStandardHooks();
      RegisterGameScenes();
      return true;
    }();
    (void)ready;
    engine::HostOptions options;
    options.headless = headless;
    options.audio = false;
    options.width = kWidth;
    options.height = kHeight;
    options.drawHeadlessFrames = false;  // as the game runs: drawn only when asked
    std::string error;
    ok = host.Open(options, &error);
    if (!ok) std::fprintf(stderr, "frame bench: %s\n", error.c_str());
  }
  ~Game() {
    engine::Engine::Shutdown();
    host.Close();
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Ten seconds of play: the menu settled, or the autopilot well into the level.
  void Load(int scene) {
    engine::ResetRun();
    engine::Prefs::UseMemory();
    Autopilot::enabled = scene != 0;
    Autopilot::report = [](const std::string&) {};
    BeginRun();
    engine::Engine::Start(scene);
    for (int i = 0; i < 600; ++i) host.RunFrame(kFrame);
    // A few frames drawn, so that what is recorded and timed is the frame as
    // the game draws it when it runs, caches made.
    for (int i = 0; i < 3; ++i) {
      host.renderBackend()->Draw();
      host.renderBackend()->EndFrame();
    }
  }
};

// What the host's render hook does each frame, headless frames included.
void GameFrame(engine::Host& host, SDL_Renderer* renderer) {
  host.renderBackend()->Draw();
  SDL_RenderPresent(renderer);
  host.renderBackend()->EndFrame();
}

void Scenes(benchmark::internal::Benchmark* b) { b->Arg(0)->Arg(5)->Arg(18)->Unit(benchmark::kMillisecond); }

void FrameVsReplay(benchmark::State& state) {
  Game game(true);
  if (!game.ok) return state.SkipWithError("no headless host");
  game.Load(static_cast<int>(state.range(0)));
  Replay replay;
  replay.Record(game.host, [&] { game.host.renderBackend()->Draw(); });
  if (!replay.renderer) return state.SkipWithError("nothing drawn");
  bench::SideBySide(
      state, [&] { GameFrame(game.host, replay.renderer); }, [&] { replay.Draw(); }, bench::Measure::ThreadCpu, 1e3,
      "ms");
  state.counters["calls"] = static_cast<double>(replay.calls.size());
  state.counters["triangles"] = static_cast<double>(replay.triangles());
}
BENCHMARK(FrameVsReplay)->Apply(Scenes);

// Clear, 200 blended triangles over the screen and 20 labels made once with
// SDL2_ttf: a frame of the same kind with nothing of the game in it.
struct BareFrame {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  TTF_Font* font = nullptr;
  bool ttf = false;
  std::vector<SDL_Vertex> triangles;
  std::vector<SDL_Texture*> labels;
  std::vector<SDL_Rect> rects;

  BareFrame() {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    if (!window) return;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return;
    // 100 quads of 128x96 pixels in rows across the screen, three quarters opaque.
    for (int q = 0; q < 100; ++q) {
      const float x = static_cast<float>((q % 10) * 128), y = static_cast<float>((q / 10) * 72);
      const SDL_Color c{static_cast<Uint8>(40 + q * 2), static_cast<Uint8>(200 - q), 120, 192};
      const SDL_Vertex a{{x, y}, c, {0, 0}}, b{{x + 128, y}, c, {0, 0}}, d{{x + 128, y + 96}, c, {0, 0}},
          e{{x, y + 96}, c, {0, 0}};
      triangles.insert(triangles.end(), {a, b, d, a, d, e});
    }
    auto files = engine::LocateDejaVuSans();
    if (!files || TTF_Init() != 0) return;
    ttf = true;
    if (!(font = TTF_OpenFont(files->bold.c_str(), 28))) return;
    for (int i = 0; i < 20; ++i) {
      const std::string text = "Coins " + std::to_string(1000 + 37 * i);
      SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255});
      if (!s) return;
      labels.push_back(SDL_CreateTextureFromSurface(renderer, s));
      SDL_SetTextureBlendMode(labels.back(), SDL_BLENDMODE_BLEND);
      rects.push_back({20 + 320 * (i % 4), 40 + 120 * (i / 4), s->w, s->h});
      SDL_FreeSurface(s);
    }
  }
  ~BareFrame() {
    for (SDL_Texture* t : labels) SDL_DestroyTexture(t);
    if (font) TTF_CloseFont(font);
    if (ttf) TTF_Quit();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  BareFrame(const BareFrame&) = delete;
  BareFrame& operator=(const BareFrame&) = delete;
  bool ok() const { return renderer && labels.size() == 20; }

  void Draw() {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 120, 170, 220, 255);
    SDL_RenderClear(renderer);
    SDL_RenderGeometry(renderer, nullptr, triangles.data(), static_cast<int>(triangles.size()), nullptr, 0);
    for (size_t i = 0; i < labels.size(); ++i) SDL_RenderCopy(renderer, labels[i], nullptr, &rects[i]);
    SDL_RenderPresent(renderer);
  }
};

void FrameVsBareSdl(benchmark::State& state) {
  Game game(true);
  if (!game.ok) return state.SkipWithError("no headless host");
  game.Load(static_cast<int>(state.range(0)));
  Replay replay;  // only to learn the host's renderer
  replay.Record(game.host, [&] { game.host.renderBackend()->Draw(); });
  if (!replay.renderer) return state.SkipWithError("nothing drawn");
  BareFrame bare;
  if (!bare.ok()) return state.SkipWithError("bare SDL setup failed (no font?)");
  bench::SideBySide(
      state, [&] { GameFrame(game.host, replay.renderer); }, [&] { bare.Draw(); }, bench::Measure::ThreadCpu, 1e3,
      "ms");
}
BENCHMARK(FrameVsBareSdl)->Apply(Scenes);

void WindowedVsReplay(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return state.SkipWithError("no display (make bench runs this under Xvfb)");
  Game game(false);
  if (!game.ok) return state.SkipWithError("no window");
  game.Load(static_cast<int>(state.range(0)));
  Replay replay;
  replay.Record(game.host, [&] { game.host.RunFrame(kFrame); });
  if (!replay.renderer) return state.SkipWithError("nothing drawn");
  bench::SideBySide(
      state, [&] { game.host.RunFrame(); }, [&] { replay.Draw(); }, bench::Measure::ProcessCpu, 1e3, "cpu_ms");
  state.counters["vsync"] = game.host.vsync() ? 1 : 0;
}
BENCHMARK(WindowedVsReplay)->Apply(Scenes)->Iterations(240);

}  // namespace
