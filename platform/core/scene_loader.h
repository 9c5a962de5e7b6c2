#pragma once
// Internal: the pending loads of SceneManager, driven by the frame loop.
namespace engine::detail {

class SceneLoader {
 public:
  static void LoadNow(int index);  // replaces the active scene at once
  static void AdvanceAsync();      // frame step 6: one builder piece
  static void ApplyPending();      // frame step 7: a requested load or a built async scene
  static void Reset();
};

}  // namespace engine::detail
