/*
 * Paints textured bands ahead in columns kPieceWidth pixels wide and then draws each column as a
 * plain quad. Draw picks the columns in view, Make finds or renews the piece for each, and Paint
 * renders it with a private software renderer and uploads the result. Pieces live on a pixel grid
 * that leaves out the camera's shift, so panning reuses them, while a change of scale, band or
 * picture remakes them. A false result from Draw tells the caller to draw the band from its mesh
 * instead. EndFrame drives both the wait after a zoom and the removal of old pieces.
 */
#include "platform/render/backend/strip_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/backend/geometry_batch.h"
#include "platform/render/strip_renderer.h"
#include "platform/render/texture2d.h"

namespace engine {
namespace {

// At most this many pieces across the view (a 4K window needs 15).
constexpr int64_t kMostColumns = 64;

}  // namespace

// Everything a piece's pixels depend on, compared exactly. The camera's shift is not among them,
// because Draw adds it when placing the piece.
bool StripCache::Source::operator==(const Source& o) const {
  const Affine2D &t = transform, &u = o.transform;
  return revision == o.revision && texture == o.texture && version == o.version && r == o.r && g == o.g && b == o.b &&
         a == o.a && t.a == u.a && t.b == u.b && t.c == u.c && t.d == u.d && t.tx == u.tx && t.ty == u.ty &&
         scaleX == o.scaleX && scaleY == o.scaleY;
}

StripCache::StripCache(SDL_Renderer* renderer) : renderer_(renderer) {}

// Textures go before the renderer that made them, and the renderer before the surface it paints
// on.
StripCache::~StripCache() {
  Clear();
  if (painterTexture_) SDL_DestroyTexture(painterTexture_);
  if (painter_) SDL_DestroyRenderer(painter_);
  if (canvas_) SDL_FreeSurface(canvas_);
}

bool StripCache::Draw(GeometryBatch& batch, const StripRenderer& strip, const DrawView& view, const Affine2D& toPixels,
                      int width, int height) {
  const Texture2D* tex = strip.texture().get();
  if (!tex || tex->width() <= 0 || tex->height() <= 0 || !(strip.tileLength() > 0)) return false;
  // Pieces line up with the pixel grid only under a plain scale and shift.
  if (toPixels.b != 0 || toPixels.c != 0 || !(toPixels.a > 0) || !(toPixels.d != 0) || width <= 0 || height <= 0)
    return false;
  // While the camera zooms every piece would be remade every frame: the band
  // is drawn as usual until the scale holds for a frame.
  if (toPixels.a != scaleX_ || toPixels.d != scaleY_) {
    scaleX_ = toPixels.a;
    scaleY_ = toPixels.d;
    // With a new scale on frame 10 this becomes 11, so frame 10 falls back to the mesh and frame
    // 11 uses pieces if the scale is unchanged.
    settledFrame_ = frame_ + 1;
  }
  if (frame_ < settledFrame_) return false;
  WorldRect box;
  // True here means there is nothing to draw, so the caller must not fall back to the mesh.
  if (!strip.Bounds(box, view)) return true;
  const Color c = strip.color();
  const Source source{strip.revision(), tex->id(), tex->version(), c.r, c.g, c.b, c.a, Affine2D::Of(strip.transform()),
                      toPixels.a,       toPixels.d};
  // Columns of the unshifted pixel grid (x = a * world x) that the view and the band share.
  const double a = toPixels.a;
  // Screen x is a * world x + tx, so the window spans -tx to width - tx on this grid. With a width
  // of 800 and tx of 300 that is -300 to 500, cut further to the band's own extent.
  const double u0 = std::max(-static_cast<double>(toPixels.tx), a * box.xMin);
  const double u1 = std::min(static_cast<double>(width) - toPixels.tx, a * box.xMax);
  if (!(u1 > u0)) return true;
  // Columns and rows must stay well inside int (a camera at a far-off point).
  constexpr double kFar = 1e9;
  // Written as a negated "all small" test so that NaN is refused too.
  if (!(std::fabs(u0) < kFar && std::fabs(u1) < kFar && std::fabs(toPixels.tx) < kFar && std::fabs(toPixels.ty) < kFar))
    return false;
  // Floor, not a plain cast: left of the origin a cast would round towards zero and put columns -1
  // and 0 together.
  const int64_t first = static_cast<int64_t>(std::floor(u0 / kPieceWidth));
  const int64_t last = static_cast<int64_t>(std::floor(u1 / kPieceWidth));
  if (last - first + 1 > kMostColumns) return false;
  // One whole-pixel shift for all columns, so neighbouring pieces meet without a gap or an
  // overlap.
  const int shiftX = static_cast<int>(std::lround(toPixels.tx)), shiftY = static_cast<int>(std::lround(toPixels.ty));
  DrawMesh quad;
  for (int64_t column = first; column <= last; ++column) {
    Piece* piece = Make(strip, source, view, toPixels, column);
    if (!piece) return false;
    // A piece with no texture is a column where the band shows nothing.
    if (!piece->texture) continue;
    quad.Clear();
    const float x0 = static_cast<float>(column * kPieceWidth + shiftX), y0 = static_cast<float>(piece->top + shiftY);
    const float x1 = x0 + kPieceWidth, y1 = y0 + static_cast<float>(piece->height);
    const int k = quad.AddVertex({x0, y0}, Color::White(), {0, 0});
    quad.AddVertex({x1, y0}, Color::White(), {1, 0});
    quad.AddVertex({x1, y1}, Color::White(), {1, 1});
    quad.AddVertex({x0, y1}, Color::White(), {0, 1});
    quad.AddQuad(k, k + 1, k + 2, k + 3);
    // The corners are already window pixels, hence the identity map. The quad has the piece's
    // exact size, so the picture is not scaled.
    batch.Draw(renderer_, piece->texture, quad, Affine2D{});
  }
  return true;
}

StripCache::Piece* StripCache::Make(const StripRenderer& strip, const Source& source, const DrawView& view,
                                    const Affine2D& toPixels, int64_t column) {
  // Creates a blank entry when the column is new. The reference is used until the end, so nothing
  // else may be added or erased before then, except the failed entry itself.
  Piece& piece = pieces_[{&strip, column}];
  piece.lastUsed = frame_;
  // No texture with height 0 marks a column already found empty, which is as good as a painted one
  // and is not tried again.
  if (piece.source == source && (piece.texture || piece.height == 0)) return &piece;
  if (piece.texture) SDL_DestroyTexture(piece.texture);
  piece = Piece{source, nullptr, 0, 0, frame_};
  // The band's quads that reach into this column, a pixel either side.
  WorldRect box;
  strip.Bounds(box, view);
  DrawView cut = view;
  const float a = toPixels.a;
  // Pixel columns divided by the scale give world x; Draw has made sure that a is above 0. The
  // height is left open by taking the band's full range and a margin.
  cut.rect = {static_cast<float>(column * kPieceWidth - 1) / a, box.yMin - 1,
              static_cast<float>((column + 1) * kPieceWidth + 1) / a, box.yMax + 1};
  mesh_.Clear();
  strip.BuildMesh(mesh_, cut);
  if (!Paint(strip, column, piece)) {
    // A failed piece is forgotten. Left in place with height 0 it would later pass for an empty
    // column.
    pieces_.erase({&strip, column});
    return nullptr;
  }
  // Columns that turn out empty count as well.
  ++made_;
  return &piece;
}

bool StripCache::Paint(const StripRenderer& strip, int64_t column, Piece& piece) {
  const Texture2D& tex = *strip.texture();
  const size_t n = mesh_.vertices.size();
  if (n == 0 || mesh_.indices.size() < 3) return true;  // an empty piece
  const float a = piece.source.scaleX, d = piece.source.scaleY;
  // Whole pixels, as the frame draws the band itself (see GeometryBatch);
  // only the triangles that reach into the column, and as many rows as they do.
  std::vector<SDL_Vertex> vertices(n);
  const float left = static_cast<float>(column * kPieceWidth);
  for (size_t i = 0; i < n; ++i) {
    const DrawVertex& v = mesh_.vertices[i];
    // Rounded on the shared grid first and moved by the whole number `left` after, so a vertex
    // seen from two columns lands on the same pixel in both.
    vertices[i].position = {std::round(a * v.position.x) - left, std::round(d * v.position.y)};
    vertices[i].color = {ColorChannel(v.color.r), ColorChannel(v.color.g), ColorChannel(v.color.b),
                         ColorChannel(v.color.a)};
    vertices[i].tex_coord = {v.uv.x, v.uv.y};
  }
  std::vector<int> indices;
  indices.reserve(mesh_.indices.size());
  const int count = static_cast<int>(n);
  float lo = 0, hi = 0;
  for (size_t t = 0; t + 2 < mesh_.indices.size(); t += 3) {
    const int i0 = mesh_.indices[t], i1 = mesh_.indices[t + 1], i2 = mesh_.indices[t + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= count || i1 >= count || i2 >= count) continue;
    const SDL_FPoint p0 = vertices[static_cast<size_t>(i0)].position, p1 = vertices[static_cast<size_t>(i1)].position,
                     p2 = vertices[static_cast<size_t>(i2)].position;
    // Triangles wholly outside the column are skipped here so that they do not stretch lo and hi,
    // which set the height of the piece.
    if (std::max({p0.x, p1.x, p2.x}) < -1 || std::min({p0.x, p1.x, p2.x}) > kPieceWidth + 1) continue;
    const float tlo = std::min({p0.y, p1.y, p2.y}), thi = std::max({p0.y, p1.y, p2.y});
    lo = indices.empty() ? tlo : std::min(lo, tlo);
    hi = indices.empty() ? thi : std::max(hi, thi);
    indices.insert(indices.end(), {i0, i1, i2});
  }
  if (indices.empty()) return true;
  // The 3 matches the margin rows added below. A band too tall for a piece is refused and drawn
  // from its mesh.
  if (!(std::fabs(lo) < 1e9f && std::fabs(hi) < 1e9f) || hi - lo + 3 > kMaxPieceHeight) return false;
  // One spare row above and two below: lo 10 and hi 20 give top 9 and 13 rows, 9 to 21.
  const int top = static_cast<int>(lo) - 1;
  const int rows = static_cast<int>(hi) - top + 2;
  for (SDL_Vertex& v : vertices) v.position.y -= static_cast<float>(top);
  // The canvas only grows, from at least 256 rows, so most pieces can share it. The painter is
  // bound to its surface and the texture to its painter, so all three are replaced together.
  if (!canvas_ || canvas_->h < rows) {
    if (painterTexture_) SDL_DestroyTexture(painterTexture_);
    if (painter_) SDL_DestroyRenderer(painter_);
    if (canvas_) SDL_FreeSurface(canvas_);
    painterTexture_ = nullptr;
    painter_ = nullptr;
    canvas_ = SDL_CreateRGBSurfaceWithFormat(0, kPieceWidth, std::max(rows, 256), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas_ || !(painter_ = SDL_CreateSoftwareRenderer(canvas_))) return false;
  }
  // One picture is kept for the painter, so columns of the same band upload it once. The version
  // catches pixels changed under the same id.
  if (!painterTexture_ || painterTextureId_ != tex.id() || painterTextureVersion_ != tex.version()) {
    if (painterTexture_) SDL_DestroyTexture(painterTexture_);
    painterTexture_ =
        SDL_CreateTexture(painter_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tex.width(), tex.height());
    if (!painterTexture_ || tex.pixels().size() < static_cast<size_t>(tex.width()) * tex.height() * 4 ||
        SDL_UpdateTexture(painterTexture_, nullptr, tex.pixels().data(), tex.width() * 4) != 0)
      return false;
    SDL_SetTextureBlendMode(painterTexture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(painterTexture_, SDL_ScaleModeNearest);
    painterTextureId_ = tex.id();
    painterTextureVersion_ = tex.version();
  }
  // Clears to fully transparent, which also wipes what the last piece left on the shared canvas.
  SDL_SetRenderDrawBlendMode(painter_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(painter_, 0, 0, 0, 0);
  SDL_RenderClear(painter_);
  if (SDL_RenderGeometry(painter_, painterTexture_, vertices.data(), count, indices.data(),
                         static_cast<int>(indices.size())) != 0)
    return false;
  // SDL may queue draw calls; the pixels are read straight from the surface next, so the queue has
  // to be run first.
  SDL_RenderFlush(painter_);
  // Blending onto a clear picture leaves the colour multiplied by its alpha;
  // undo that, so that the piece blends into the frame as the band would.
  bool any = false;
  for (int y = 0; y < rows; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas_->pixels) + static_cast<ptrdiff_t>(y) * canvas_->pitch);
    for (int x = 0; x < kPieceWidth; ++x) {
      const Uint32 p = row[x];
      const Uint32 al = p >> 24;
      if (al == 0) {
        row[x] = 0;
        continue;
      }
      any = true;
      if (al == 255) continue;
      // Divides by alpha with rounding: at alpha 128 a stored 64 becomes (64 * 255 + 64) / 128 =
      // 128. The cap keeps rounding in the blend from pushing a channel past its byte.
      auto un = [al](Uint32 ch) { return std::min<Uint32>(255, (ch * 255 + al / 2) / al); };
      row[x] = (al << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
    }
  }
  // Nothing visible: top and height stay 0, so Make keeps the column as empty.
  if (!any) return true;
  // Made by the window's renderer, not the painter, since a texture can only be drawn by the
  // renderer that created it. Only the first `rows` rows of the canvas are uploaded.
  piece.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPieceWidth, rows);
  if (!piece.texture) return false;
  if (SDL_UpdateTexture(piece.texture, nullptr, canvas_->pixels, canvas_->pitch) != 0) {
    SDL_DestroyTexture(piece.texture);
    piece.texture = nullptr;
    return false;
  }
  SDL_SetTextureBlendMode(piece.texture, SDL_BLENDMODE_BLEND);
  piece.top = top;
  piece.height = rows;
  return true;
}

void StripCache::EndFrame() {
  ++frame_;
  // The sweep runs every 60th frame, so a piece can outlive its limit by up to 59 frames.
  if (frame_ % 60 != 0) return;
  for (auto it = pieces_.begin(); it != pieces_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = pieces_.erase(it);
    } else {
      ++it;
    }
  }
}

void StripCache::Clear() {
  for (auto& [key, piece] : pieces_)
    if (piece.texture) SDL_DestroyTexture(piece.texture);
  pieces_.clear();
}

}  // namespace engine
