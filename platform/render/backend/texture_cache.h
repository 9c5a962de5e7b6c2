#pragma once
// GPU copies of Texture2Ds, keyed by Texture2D::id() (never reused in a run).
// A copy is uploaded on first use and again whenever the texture's version
// changes (Apply, a load, a filter change). A Texture2D gives no notice when
// it is destroyed, so copies unused for kEvictAfterFrames frames are dropped;
// one that is drawn again later is simply uploaded again.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture2D;

class TextureCache {
 public:
  static constexpr uint64_t kEvictAfterFrames = 300;
  static constexpr uint64_t kSweepEveryFrames = 60;

  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The copy to draw with this frame; nullptr for an empty texture or when
  // the upload failed (logged once per version).
  SDL_Texture* Get(const Texture2D& texture);
  // Once per frame, after drawing.
  void EndFrame();
  void Clear();

  size_t size() const { return entries_.size(); }
  uint64_t uploads() const { return uploads_; }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0;
    int height = 0;
    uint64_t lastUsed = 0;
    bool failed = false;
  };
  bool Upload(const Texture2D& source, Entry& e);

  SDL_Renderer* renderer_;
  std::unordered_map<uint64_t, Entry> entries_;
  uint64_t frame_ = 0;
  uint64_t uploads_ = 0;
};

}  // namespace engine
