/*
 * Moves pictures between textures and preference text: set encodes and writes, get reverses the
 * steps and gives null as soon as one of them fails.
 */
#include "framework/ads/config/server_image.h"

#include <vector>

#include "platform/data/base64.h"
#include "platform/prefs/prefs.h"

std::shared_ptr<engine::Texture2D> ServerImage::Picture::get() const {
  const std::string text = engine::Prefs::GetString(key_, "");
  // A key never written reads as empty text, so it gives null without any decoding.
  if (text.empty()) return nullptr;
  std::vector<uint8_t> bytes;
  if (!engine::Base64Decode(text, bytes)) return nullptr;
  auto picture = engine::Texture2D::Create(2, 2);
  if (!picture->LoadImage(bytes)) return nullptr;
  return picture;
}

bool ServerImage::Picture::set(const engine::Texture2D* picture) const {
  if (!picture) return false;
  const std::vector<uint8_t> png = picture->EncodeToPNG();
  if (png.empty()) return false;
  engine::Prefs::SetString(key_, engine::Base64Encode(png));
  return true;
}
