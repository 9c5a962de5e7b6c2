#pragma once
// Pictures of a textured band (the road surface along the hills) made once
// in pieces of kPieceWidth screen pixels, for the software renderer: its
// triangle filler costs about ten times a straight copy per pixel, and the
// band does not change as the camera scrolls along it. Each piece is drawn
// from a renderer of its own and copied into the frame; a piece is remade
// when the band, its colour, its texture's pixels, its transform or the
// camera's scale change (once the scale holds still), and dropped once it has
// been out of view for a while.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/render/draw_mesh.h"
#include "platform/render/drawable.h"
#include "platform/render/render_math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class GeometryBatch;
class StripRenderer;

class StripCache {
 public:
  static constexpr int kPieceWidth = 256;
  static constexpr int kMaxPieceHeight = 2048;
  static constexpr uint64_t kEvictAfterFrames = 120;

  explicit StripCache(SDL_Renderer* renderer);
  ~StripCache();
  StripCache(const StripCache&) = delete;
  StripCache& operator=(const StripCache&) = delete;

  // Draws the visible pieces of `strip` through `batch`; false when this band
  // cannot be drawn so (untextured, rotated or mirrored view, too tall), and
  // the caller draws it as usual.
  bool Draw(GeometryBatch& batch, const StripRenderer& strip, const DrawView& view, const Affine2D& toPixels, int width,
            int height);
  void EndFrame();
  void Clear();

  size_t pieces() const { return pieces_.size(); }
  uint64_t made() const { return made_; }

 private:
  // What a piece's pixels depend on.
  struct Source {
    uint64_t revision = 0, texture = 0, version = 0;
    float r = 0, g = 0, b = 0, a = 0;
    Affine2D transform;
    float scaleX = 0, scaleY = 0;
    bool operator==(const Source& o) const;
  };
  struct Piece {
    Source source;
    SDL_Texture* texture = nullptr;  // null: nothing of the band in it
    int top = 0;                     // pixel row of its first row, before the camera's shift
    int height = 0;
    uint64_t lastUsed = 0;
  };
  Piece* Make(const StripRenderer& strip, const Source& source, const DrawView& view, const Affine2D& toPixels,
              int64_t column);
  bool Paint(const StripRenderer& strip, int64_t column, Piece& piece);

  SDL_Renderer* renderer_;
  std::map<std::pair<const StripRenderer*, int64_t>, Piece> pieces_;
  uint64_t frame_ = 0;
  uint64_t made_ = 0;
  float scaleX_ = 0, scaleY_ = 0;  // the camera's scale when last drawn
  uint64_t settledFrame_ = 0;
  // The pieces' own renderer and its copy of the band's texture.
  SDL_Surface* canvas_ = nullptr;
  SDL_Renderer* painter_ = nullptr;
  SDL_Texture* painterTexture_ = nullptr;
  uint64_t painterTextureId_ = 0, painterTextureVersion_ = 0;
  DrawMesh mesh_;
};

}  // namespace engine
