#pragma once
// World-space triangles of one drawable, ready for the backend: it maps the
// positions to pixels and hands them to the GPU as they are. Reused frame to
// frame, so its vectors keep their capacity.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class Texture2D;

struct DrawVertex {
  Vector2 position;  // world units, y up
  Color color;       // multiplies the texture (or is the colour, untextured)
  Vector2 uv;        // normalised, (0, 0) at the texture's top-left corner
};

struct DrawMesh {
  // Borrowed for the frame from the drawable's sprite or strip; null = untextured.
  const Texture2D* texture = nullptr;
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;  // triangles, three per

  void Clear() {
    texture = nullptr;
    vertices.clear();
    indices.clear();
  }
  int AddVertex(Vector2 p, Color c, Vector2 uv = {0, 0}) {
    vertices.push_back({p, c, uv});
    return static_cast<int>(vertices.size()) - 1;
  }
  // Two triangles over a, b, c, d given around the quad.
  void AddQuad(int a, int b, int c, int d) { indices.insert(indices.end(), {a, b, c, a, c, d}); }
};

}  // namespace engine
