#pragma once
// Culling for long meshes: a drawable many views long (a level's terrain and
// its surface band) splits its triangles into runs with their boxes once, and
// each frame hands over only the runs that reach into the view, with only the
// vertices they use.
#include <algorithm>
#include <climits>
#include <vector>

#include "platform/render/draw_mesh.h"
#include "platform/render/render_math.h"

namespace engine {

// Below this many triangles a mesh is drawn whole: the test costs more than it saves.
inline constexpr int kChunkTriangles = 32;

// Runs of `perChunk` triangles of `indices` (triples into `positions`, local).
// Empty for a mesh too short to be worth it.
std::vector<MeshChunk> ChunkTriangles(const std::vector<Vector2>& positions, const std::vector<int>& indices,
                                      int perChunk = kChunkTriangles);

namespace detail {
// One slot per vertex of the mesh being culled: where it went in the output,
// or -1. Kept between frames (main thread), so culling allocates nothing.
std::vector<int>& CullRemap(size_t vertices);
}  // namespace detail

// Appends the triangles of the chunks that `xf` maps into `box`, each vertex
// they use once; `emit(i)` appends local vertex i (mapped) to `out`. Returns
// false, having appended nothing, when every chunk is outside.
template <class Emit>
bool AppendVisibleChunks(DrawMesh& out, const std::vector<MeshChunk>& chunks, const std::vector<int>& indices,
                         size_t vertexCount, const Affine2D& xf, const WorldRect& box, Emit emit) {
  std::vector<int>& remap = detail::CullRemap(vertexCount);
  bool any = false;
  for (const MeshChunk& c : chunks) {
    if (!Transformed(c.bounds, xf).Overlaps(box)) continue;
    any = true;
    for (int k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
      const auto i = static_cast<size_t>(indices[static_cast<size_t>(k)]);
      if (remap[i] < 0) {
        remap[i] = static_cast<int>(out.vertices.size());
        emit(static_cast<int>(i));
      }
      out.indices.push_back(remap[i]);
    }
  }
  if (!any) return false;
  for (const MeshChunk& c : chunks)
    if (Transformed(c.bounds, xf).Overlaps(box))
      for (int k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) remap[static_cast<size_t>(indices[k])] = -1;
  return true;
}

}  // namespace engine
