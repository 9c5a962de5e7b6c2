#pragma once
// Text labels as textures, drawn white and tinted per vertex. A label is
// rendered again only when what it shows changes (its text, alignment, bold
// or pixel size); a colour change, which also bumps Graphic::version(), keeps
// the texture. Fonts are opened per pixel size actually drawn and kept; both
// caches drop what has not been drawn for a while (texts destroyed, sizes no
// longer used after a resize).
//
// The font is looked up on the first label. Without one, one error is logged
// and text draws nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/render/backend/font_locator.h"
#include "platform/ui/text.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextCache {
 public:
  static constexpr int kMaxPixelSize = 1024;
  static constexpr uint64_t kEvictAfterFrames = 300;
  static constexpr uint64_t kSweepEveryFrames = 60;

  struct Label {
    SDL_Texture* texture = nullptr;
    int width = 0;  // pixels
    int height = 0;
  };

  // `fonts` replaces the system lookup (tests); nullopt looks the fonts up.
  TextCache(SDL_Renderer* renderer, std::optional<FontFiles> fonts = std::nullopt);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The label of `text` at `pixelSize`; nullptr when there is nothing to draw.
  const Label* Get(const Text& text, int pixelSize);
  void EndFrame();
  void Clear();

  size_t labelCount() const { return labels_.size(); }
  size_t fontCount() const { return fonts_.size(); }
  uint64_t renders() const { return renders_; }

 private:
  struct Entry {
    Label label;
    uint64_t version = 0;
    int pixelSize = 0;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::string text;
    uint64_t lastUsed = 0;
    bool failed = false;
  };
  struct FontEntry {
    TTF_Font* font = nullptr;
    uint64_t lastUsed = 0;
  };
  bool Ready();
  TTF_Font* Font(int pixelSize, bool bold);
  void Render(const Text& text, Entry& e);
  static void Release(Entry& e);

  SDL_Renderer* renderer_;
  std::optional<FontFiles> files_;
  bool looked_ = false;  // the lookup has been done (or files were given)
  bool ttfUp_ = false;
  bool reported_ = false;
  std::unordered_map<uint64_t, Entry> labels_;
  std::unordered_map<int, FontEntry> fonts_;  // pixel size * 2 + bold
  uint64_t frame_ = 0;
  uint64_t renders_ = 0;
};

}  // namespace engine
