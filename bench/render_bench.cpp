// CPU time of a rendered frame of a level-sized scene (a 2000-point terrain
// polygon, 40 sprites, 20 text labels, software renderer, headless) against
// bare SDL2 drawing the same triangles with SDL_RenderGeometry and the same
// labels as pre-rendered textures, in the same run. Compare EngineFrame with
// BareSdlFrame at the same size (the goal is at most 1.5x). At 1280x720 the
// software rasteriser dominates both; the 320x180 pair shows the engine's own
// work more plainly. EngineRunFrame adds the rest of the engine's frame.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/all.h"
#include "platform/render/backend/font_locator.h"
#include "platform/render/camera.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture2d.h"
#include "platform/system/backend/host.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

// kTerrainPoints counts the two bottom corners, so the surface itself has 1998 points. Build
// divides by kTerrainPoints - 3, so it must stay above 3. Scene and Bare both take the label count
// and the font size from here, which keeps their pictures alike.
constexpr int kTerrainPoints = 2000, kSprites = 40, kLabels = 20, kFontSize = 28;

// Both sides draw these strings, so their text work matches. The number runs from 1000 for label 0
// to 1703 for label 19 (1000 + 37 * 19), four digits throughout, so the labels are about equally
// wide.
std::string LabelText(int i) { return "Coins " + std::to_string(1000 + 37 * i); }

// The level-sized scene in a headless host, opened once for every benchmark.
struct Scene {
  engine::Host host;
  // Borrowed pointers in build order, the ground first and then the crates. Bare draws its meshes
  // in this order, so the order decides what lies on top there. The text labels are not in it.
  std::vector<engine::Drawable*> drawables;
  // Held here as well as by the sprite, because Bare copies these pixels into a texture of its
  // own.
  std::shared_ptr<engine::Texture2D> crate;
  // Becomes true once the first frame has run. At clears it when a reopen fails, and from then on
  // the benchmarks skip themselves.
  bool ok = false;

  Scene() {
    engine::ResetRun();
    engine::Debug::SetQuiet(true);
    if (!Open(1280, 720)) return;
    crate = engine::Texture2D::Create(64, 64, {180, 120, 60, 255});
    // A darker frame four pixels wide: columns and rows 0 to 3 and 60 to 63 of the 64.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        if (x < 4 || y < 4 || x > 59 || y > 59) crate->SetPixel32(x, y, {90, 60, 30, 255});
    crate->Apply();
    // The texture must be complete by now, since Build makes the sprite from it. The callback
    // holds this, so the Scene must not move in memory afterwards.
    engine::SceneManager::Register(0, "Bench", [this] { Build(); });
    engine::Engine::Start(0);
    engine::Engine::Frame(1.0 / 60);  // uploads and text rendered once
    ok = true;
  }

  // Closes the host before opening it, so the same call serves the first start and a change of
  // size. The scene's objects are not built again here, which is why drawables can be kept across
  // a reopen.
  bool Open(int width, int height) {
    host.Close();
    engine::HostOptions options;
    options.headless = true;
    options.audio = false;
    options.width = width;
    options.height = height;
    std::string error;
    if (host.Open(options, &error)) return true;
    std::fprintf(stderr, "render bench: %s\n", error.c_str());
    return false;
  }

  // The host at the benchmark's size, with a frame drawn to fill the caches.
  bool At(int width, int height) {
    if (!ok) return false;
    // A run at the size already open costs nothing here. Reopening and the extra frame happen
    // before the caller's timed loop, so they don't count towards its result.
    if (host.width() != width || host.height() != height) {
      ok = Open(width, height);
      if (ok) host.RenderFrame();
    }
    return ok;
  }

  void Build() {
    auto* cam = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    cam->SetOrthographicSize(5);
    auto* ground = engine::GameObject::Create("Ground")->AddComponent<engine::ShapeRenderer>();
    std::vector<engine::Vector2> outline;
    outline.push_back({-9, -5});
    // i runs from 0 to 1997 and is divided by 1997, so the surface starts exactly at x = -9 and
    // ends at x = 9, above the two corners. The waves add at most 1.0 to -2.5 either way, so the
    // height stays between -3.5 and -1.5 and the outline cannot cross its bottom edge at -5.
    for (int i = 0; i < kTerrainPoints - 2; ++i) {
      const float x = -9 + 18.0f * static_cast<float>(i) / (kTerrainPoints - 3);
      outline.push_back({x, -2.5f + 0.8f * std::sin(x * 1.3f) + 0.2f * std::sin(x * 7.0f)});
    }
    outline.push_back({9, -5});
    ground->SetPoints(outline);
    ground->SetColor(engine::Color::Rgb(90, 150, 60));
    drawables.push_back(ground);

    auto sprite = engine::Sprite::Create(crate);
    // The crates share one sprite and stand 0.4 apart, from x = -8 to 7.6, so they overlap. Each
    // is turned 7 degrees further than the last, which gives the renderer rotated quads instead of
    // plain rectangles.
    for (int i = 0; i < kSprites; ++i) {
      auto* r = engine::GameObject::Create("Crate")->AddComponent<engine::SpriteRenderer>();
      r->SetSprite(sprite);
      const float f = static_cast<float>(i);
      r->transform().SetPosition({-8.0f + 0.4f * f, 1.0f + 0.5f * std::sin(f), 0});
      r->transform().SetLocalEulerAngles({0, 0, 7.0f * static_cast<float>(i)});
      r->SetSortingOrder(1);
      drawables.push_back(r);
    }

    auto* canvasObject = engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    for (int i = 0; i < kLabels; ++i) {
      auto* rt = engine::RectTransform::Create("Label", &canvasObject->transform());
      rt->SetAnchors({0, 0}, {0, 0});
      // Four columns and five rows; i / 4 has to stay an integer division to give the row. Label 5
      // is column 1, row 1, so it lands at (470, 590).
      rt->anchoredPosition = {150.0f + 320.0f * static_cast<float>(i % 4), 650.0f - 60.0f * static_cast<float>(i / 4)};
      rt->sizeDelta = {300, 50};
      auto* text = rt->gameObject().AddComponent<engine::Text>();
      text->SetText(LabelText(i));
      text->SetFontSize(kFontSize);
      text->SetColor(engine::Color::White());
    }
  }
};

// Built on the first call, by whichever benchmark runs first, and shared from then on. A static
// also keeps the fixed address that the scene callback relies on.
Scene& TheScene() {
  static Scene scene;
  return scene;
}

// The arguments are width and height, read back as range(0) and range(1). The three frame
// benchmarks use this one list, so their rows can be compared size by size. The small size has a
// sixteenth of the pixels.
void Sizes(benchmark::internal::Benchmark* b) { b->Args({1280, 720})->Args({320, 180})->Unit(benchmark::kMicrosecond); }

void BM_EngineFrame(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.At(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))))
    return state.SkipWithError("no headless host");
  for (auto _ : state) s.host.RenderFrame();
  // Read after the loop, so it isn't timed. A plain counter is reported as stored, not divided by
  // the iterations.
  state.counters["calls"] = s.host.renderStats().geometryCalls;
}
BENCHMARK(BM_EngineFrame)->Apply(Sizes);

void BM_EngineRunFrame(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.At(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))))
    return state.SkipWithError("no headless host");
  // The step is a constant, not the measured time, so a slow machine does not change how much game
  // time an iteration covers.
  for (auto _ : state) s.host.RunFrame(1.0 / 60);
}
BENCHMARK(BM_EngineRunFrame)->Apply(Sizes);

// The same picture with nothing of the engine: triangles already in pixels,
// textures and labels made once.
struct Bare {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // meshes, indices and meshTextures run in parallel, one entry per drawable; labels and
  // labelRects do the same for the text.
  std::vector<std::vector<SDL_Vertex>> meshes;
  std::vector<std::vector<int>> indices;
  // Borrowed: the crate texture belongs to textures below. Null means the mesh is drawn with its
  // vertex colours alone.
  std::vector<SDL_Texture*> meshTextures;
  std::vector<SDL_Texture*> labels;
  std::vector<SDL_Rect> labelRects;
  std::vector<SDL_Texture*> textures;
  TTF_Font* font = nullptr;
  // Set only after TTF_Init succeeds, so the destructor calls TTF_Quit just for an init made here.
  bool ttf = false;

  int width, height;

  // Uses the video subsystem the host started (offscreen driver) and keeps it
  // up on its own count.
  Bare(Scene& scene, int w, int h) : width(w), height(h) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    window = SDL_CreateWindow("bare", 0, 0, width, height, 0);
    // An early return leaves the later handles null. ok() then reports false, and the destructor
    // skips what was not made.
    if (!window) return;
    // Looks up the software driver by name, so that both sides are drawn on the CPU. If it isn't
    // found, -1 lets SDL choose the first driver that fits the flags.
    int software = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
      SDL_RendererInfo info;
      if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == "software") software = i;
    }
    renderer = SDL_CreateRenderer(window, software, SDL_RENDERER_SOFTWARE);
    if (!renderer) return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // RGBA32 means the bytes lie in the order r, g, b, a on any machine; a row is 64 * 4 = 256
    // bytes.
    SDL_Texture* crate = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 64, 64);
    SDL_UpdateTexture(crate, nullptr, scene.crate->pixels().data(), 64 * 4);
    SDL_SetTextureBlendMode(crate, SDL_BLENDMODE_BLEND);

    engine::Camera* cam = engine::Camera::main();
    const engine::DrawView view = cam->View(static_cast<float>(width) / static_cast<float>(height));
    for (engine::Drawable* d : scene.drawables) {
      engine::DrawMesh mesh;
      d->BuildMesh(mesh, view);
      std::vector<SDL_Vertex> v;
      for (const engine::DrawVertex& dv : mesh.vertices) {
        // World positions are turned into pixels once, here, so the timed loop pays for SDL's
        // drawing and not for the camera.
        const engine::Vector2 p = cam->WorldToPixel(dv.position, width, height);
        const engine::Color32 c = engine::Color32::From(dv.color);
        v.push_back({{p.x, p.y}, {c.r, c.g, c.b, c.a}, {dv.uv.x, dv.uv.y}});
      }
      meshes.push_back(std::move(v));
      indices.push_back(mesh.indices);
      // The crate is the only texture among the drawables, so any textured mesh can use the copy.
      meshTextures.push_back(mesh.texture ? crate : nullptr);
    }

    // The labels at the pixel size the canvas scale gives them.
    const float scale = std::min(static_cast<float>(width) / 1280.0f, static_cast<float>(height) / 720.0f);
    // At 320x180 the scale is 0.25 and the size 28 * 0.25 = 7; at 1280x720 it stays 28. The lower
    // bound of 1 keeps a tiny window from asking for size 0.
    const int pixels = std::max(1, static_cast<int>(std::lround(kFontSize * scale)));
    auto files = engine::LocateDejaVuSans();
    if (!files || TTF_Init() != 0) return;
    ttf = true;
    if (!(font = TTF_OpenFont(files->regular.c_str(), pixels))) return;
    for (int i = 0; i < kLabels; ++i) {
      // A wrap width of 0 breaks lines only at newlines, so each label is one line.
      SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, LabelText(i).c_str(), {255, 255, 255, 255}, 0);
      labels.push_back(SDL_CreateTextureFromSurface(renderer, surface));
      const int x = static_cast<int>(scale * (20.0f + 320.0f * static_cast<float>(i % 4)));
      const int y = static_cast<int>(scale * (40.0f + 60.0f * static_cast<float>(i / 4)));
      // The rectangle takes the surface's own size, so the text is copied without scaling. Label 5
      // at scale 0.25 goes to (85, 25).
      labelRects.push_back({x, y, surface->w, surface->h});
      SDL_FreeSurface(surface);
    }
    textures.push_back(crate);
  }

  // The order matters: textures go before the renderer, which would free them itself and leave
  // stale handles, the font before TTF_Quit, and the renderer before its window. The last call
  // gives back the constructor's count on the video subsystem.
  ~Bare() {
    for (SDL_Texture* t : labels) SDL_DestroyTexture(t);
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    if (font) TTF_CloseFont(font);
    if (ttf) TTF_Quit();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  Bare(const Bare&) = delete;
  Bare& operator=(const Bare&) = delete;

  // The labels are made last, so a full count also shows that the font was found and opened.
  bool ok() const { return renderer && labels.size() == static_cast<size_t>(kLabels); }

  void Frame() {
    SDL_SetRenderDrawColor(renderer, 49, 77, 121, 255);
    SDL_RenderClear(renderer);
    for (size_t i = 0; i < meshes.size(); ++i)
      SDL_RenderGeometry(renderer, meshTextures[i], meshes[i].data(), static_cast<int>(meshes[i].size()),
                         indices[i].data(), static_cast<int>(indices[i].size()));
    // Labels come after the meshes, so that they lie on top.
    for (size_t i = 0; i < labels.size(); ++i) SDL_RenderCopy(renderer, labels[i], nullptr, &labelRects[i]);
    SDL_RenderPresent(renderer);
  }
};

void BM_BareSdlFrame(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.ok) return state.SkipWithError("no headless host");
  // Has its own window, so the host may be open at another size; only the scene's camera,
  // drawables and crate are used. Setup and teardown fall outside the timed loop.
  Bare bare(s, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!bare.ok()) return state.SkipWithError("bare SDL setup failed (no font?)");
  for (auto _ : state) bare.Frame();
}
BENCHMARK(BM_BareSdlFrame)->Apply(Sizes);

}  // namespace
