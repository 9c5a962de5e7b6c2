#pragma once
// GPU copies of Texture2Ds, keyed by Texture2D::id() (never reused in a run).
// A copy is uploaded on first use and again whenever the texture's version
// changes (Apply, a load, a filter change). A Texture2D gives no notice when
// it is destroyed, so copies unused for kEvictAfterFrames frames are dropped;
// one that is drawn again later is simply uploaded again.
//
// It also keeps copies of parts of a texture at the size they are drawn on
// screen (see Scaled): the software renderer copies such a picture straight,
// where it would otherwise scale every pixel of it every frame.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Color;

namespace engine {

class Texture2D;

class TextureCache {
 public:
  static constexpr uint64_t kEvictAfterFrames = 300;
  static constexpr uint64_t kSweepEveryFrames = 60;

  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The copy to draw with this frame; nullptr for an empty texture or when
  // the upload failed (logged once per version).
  SDL_Texture* Get(const Texture2D& texture);
  // The texels `texels` of `texture` already scaled to w x h (nearest
  // texel, as the renderer samples) and multiplied by `tint` (its alpha is
  // not used: a fade stays with the vertices), for drawing unscaled and
  // untinted, which copies straight; nullptr when there
  // is none yet. A size is only made once it has been asked for in two frames
  // running, so a picture that changes size every frame (a pulsing button)
  // costs nothing extra. Copies are remade with the texture (a new version)
  // and dropped when unused like the texture itself. Call after Get().
  SDL_Texture* Scaled(const Texture2D& texture, const SDL_Rect& texels, int w, int h, const SDL_Color& tint);
  // Once per frame, after drawing.
  void EndFrame();
  void Clear();

  size_t size() const { return entries_.size(); }
  uint64_t uploads() const { return uploads_; }
  uint64_t scaledMade() const { return scaledMade_; }
  size_t scaledKept() const;

  // At most this many scaled copies per texture (a 9-slice panel needs up to
  // nine per size), and none larger than kMaxScaledPixels.
  static constexpr size_t kMaxScaledPerTexture = 48;
  static constexpr int64_t kMaxScaledPixels = 4096 * 4096;
  static constexpr uint64_t kScaledEvictAfterFrames = 60;

 private:
  struct ScaledCopy {
    int x = 0, y = 0, tw = 0, th = 0;   // the texels
    int w = 0, h = 0;                   // the size they are drawn at
    uint8_t r = 255, g = 255, b = 255;  // the tint
    SDL_Texture* texture = nullptr;     // null until asked for in a second frame
    uint64_t lastUsed = 0;
  };
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::vector<ScaledCopy> scaled;
    uint64_t version = 0;
    int width = 0;
    int height = 0;
    uint32_t format = 0;
    uint64_t lastUsed = 0;
    bool failed = false;
  };
  bool Upload(const Texture2D& source, Entry& e);
  SDL_Texture* MakeScaled(const Texture2D& source, const ScaledCopy& s);
  static void DropScaled(Entry& e);

  // The pixel format of an opaque picture's copy: the window's own on the
  // software renderer (its copies are then plain row copies), else RGBA.
  uint32_t OpaqueFormat() const;

  SDL_Renderer* renderer_;
  bool software_ = false;
  uint32_t windowFormat_ = 0;  // 0: none known, or one with alpha
  std::vector<uint8_t> converted_;
  std::unordered_map<uint64_t, Entry> entries_;
  uint64_t frame_ = 0;
  uint64_t uploads_ = 0;
  uint64_t scaledMade_ = 0;
};

}  // namespace engine
