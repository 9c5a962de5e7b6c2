#pragma once
// A texture drawn as it is (downloaded pictures), with the part of it shown.
#include <memory>

#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"

namespace engine {

class Texture2D;

class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture2D> texture);
  // In texture fractions, (0,0,1,1) = the whole picture.
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect uv);

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
