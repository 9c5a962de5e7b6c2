#pragma once
// Draws what the sandbox ad networks put on the screen, over everything
// else: banner strips, a full-screen test ad with its close control, or the
// consent form. Layout comes from the presenter, so the drawn controls are
// where its presses land.
#include <map>
#include <optional>
#include <string>

#include "platform/render/backend/font_locator.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class AdOverlay {
 public:
  AdOverlay(SDL_Renderer* renderer, std::optional<FontFiles> fonts);
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  void Draw(int width, int height);

 private:
  struct Label {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };
  const Label* Text(const std::string& text, int pixelSize);
  void DrawText(const std::string& text, int pixelSize, float cx, float cy);
  TTF_Font* Font(int pixelSize);
  void Clear();

  SDL_Renderer* renderer_;
  std::optional<FontFiles> files_;
  bool looked_ = false;
  bool ttfUp_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::pair<std::string, int>, Label> labels_;
};

}  // namespace engine
