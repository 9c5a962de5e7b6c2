#pragma once
// The two stored pictures of the cross-promotion campaign, each kept as one
// preference string: the picture as PNG, the PNG bytes as Base64.
#include <memory>
#include <string>

#include "platform/render/texture2d.h"

struct ServerImage {
  class Picture {
   public:
    explicit Picture(std::string key) : key_(std::move(key)) {}
    // A new picture owned by the caller, or null when nothing (or nothing
    // readable) is stored.
    std::shared_ptr<engine::Texture2D> get() const;
    // No picture, or one that does not encode (empty, over 4096 x 4096),
    // stores nothing and keeps the old value. Returns whether it stored.
    bool set(const engine::Texture2D* picture) const;
    const std::string& key() const { return key_; }

   private:
    std::string key_;
  };

  static inline const Picture Icon{"Icon Cross Promote"};
  static inline const Picture Banner{"Banner Cross Promote"};
};
