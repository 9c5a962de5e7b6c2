#include "platform/ui/raw_image.h"

namespace engine {

// Swaps the texture or the shown part, raising the version only when the value really differs.
void RawImage::SetTexture(std::shared_ptr<Texture2D> texture) {
  if (texture == texture_) return;
  texture_ = std::move(texture);
  MarkChanged();
}

void RawImage::SetUvRect(Rect uv) {
  if (uv == uvRect_) return;
  uvRect_ = uv;
  MarkChanged();
}

}  // namespace engine
