/*
 * Splits a long triangle list into fixed-size runs, each with its bounding box and vertex range,
 * and owns the scratch table that the culling template in the header uses to renumber vertices.
 */
#include "platform/render/mesh_chunks.h"

namespace engine {

namespace detail {
std::vector<int>& CullRemap(size_t vertices) {
  static std::vector<int> remap;
  // Only new slots get -1; older ones depend on AppendVisibleChunks resetting what it used before
  // the next mesh borrows the table.
  if (remap.size() < vertices) remap.resize(vertices, -1);
  return remap;
}
}  // namespace detail

std::vector<MeshChunk> ChunkTriangles(const std::vector<Vector2>& positions, const std::vector<int>& indices,
                                      int perChunk) {
  std::vector<MeshChunk> chunks;
  const int triangles = static_cast<int>(indices.size() / 3);
  // At 32 per chunk, 64 triangles still give no chunks, while 70 give runs of 32, 32 and 6.
  if (perChunk <= 0 || triangles <= 2 * perChunk) return chunks;
  const int count = static_cast<int>(positions.size());
  for (int t = 0; t < triangles; t += perChunk) {
    MeshChunk c;
    c.firstIndex = 3 * t;
    c.indexCount = 3 * std::min(perChunk, triangles - t);
    c.firstVertex = INT_MAX;
    c.lastVertex = -1;
    bool any = false;
    for (int k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
      const int i = indices[static_cast<size_t>(k)];
      // A mesh with a bad index is drawn whole, as it always was: the backend sorts it out.
      if (i < 0 || i >= count) return {};
      const Vector2 p = positions[static_cast<size_t>(i)];
      // The first point seeds the box, so the default bounds don't stretch it.
      if (!any) c.bounds = WorldRect::Around(p);
      c.bounds.Encapsulate(p);
      any = true;
      c.firstVertex = std::min(c.firstVertex, i);
      c.lastVertex = std::max(c.lastVertex, i);
    }
    chunks.push_back(c);
  }
  return chunks;
}

}  // namespace engine
