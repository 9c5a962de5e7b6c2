#pragma once
// The ears of the scene, usually on the camera: positional sources are heard
// from this object's position. A scene should hold one; with several, the one
// found first keeps hearing while it stays enabled. With none, every source
// plays as 2D.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {

class AudioListener : public Component {
 public:
  // The listener in force, or null.
  static AudioListener* active();

 protected:
  void OnEnable() override;

 private:
  static inline Ref<AudioListener> cached_;
  static inline int64_t missedFrame_ = -1;  // frame in which a search found none
};

}  // namespace engine
