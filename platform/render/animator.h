#pragma once
// Plays AnimationClips on parameter changes, like a tiny state machine per
// parameter:
//   - a bool parameter can have a clip for true and one for false. When the
//     value changes, the clip that is running stops at once (its values stay)
//     and the clip of the new value, if any, starts from 0 at the animator's
//     next update. Setting the value it already has changes nothing, so a clip
//     restarts only when its bool goes false and then true again.
//   - a trigger starts its clip from 0 at the next update, even if it is
//     already running, and is consumed by that start.
//   - float parameters are kept for readers; no clip is bound to them.
// Time is the scaled game time of Update (unscaled when asked), so a paused
// game (timeScale 0) holds every clip, and a clip due to start waits too.
// An animator on an inactive object, or disabled, does not play: its clips
// hold where they are and resume from there when it is active again, with no
// call fired twice. A bool set meanwhile still starts its clip on the next
// update. So put the animator on an object that stays active and let the clip
// switch the panels under it on and off.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/animation_clip.h"
#include "platform/render/clip_player.h"

namespace engine {

enum class AnimatorParameterType { Bool, Float, Trigger };
enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
 public:
  // Declaring a name twice keeps the first declaration.
  void AddBool(std::string name, bool initial = false);
  void AddFloat(std::string name, float initial = 0);
  void AddTrigger(std::string name);
  bool HasParameter(std::string_view name) const { return Find(name) != nullptr; }

  // Unknown names, or a name of another type, log a warning and change nothing.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // false when unknown
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;  // 0 when unknown
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Declares the bool if needed. If it is already true, `whenTrue` starts at
  // the next update.
  void BindBool(std::string parameter, std::shared_ptr<AnimationClip> whenTrue,
                std::shared_ptr<AnimationClip> whenFalse = nullptr);
  void BindTrigger(std::string parameter, std::shared_ptr<AnimationClip> clip);

  // Plays a clip bound to no parameter, from 0 at the next update (a button's
  // press bounce); playing another replaces it.
  void Play(std::shared_ptr<AnimationClip> clip);
  // Stops every clip where it is.
  void StopAll();

  bool isPlaying() const;
  // Play head of the clip bound to `parameter`; 0 when none has run.
  float ClipTime(std::string_view parameter) const;

  AnimatorUpdateMode updateMode() const { return mode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { mode_ = mode; }

 protected:
  void Update() override;

 private:
  struct Parameter {
    std::string name;
    AnimatorParameterType type;
    bool on = false;
    float value = 0;
  };
  enum class Pending { None, WhenTrue, WhenFalse };
  struct Binding {
    std::string parameter;
    AnimatorParameterType type;
    std::shared_ptr<AnimationClip> whenTrue;
    std::shared_ptr<AnimationClip> whenFalse;
    ClipPlayer player;
    Pending pending = Pending::None;
  };

  Parameter* Find(std::string_view name);
  const Parameter* Find(std::string_view name) const;
  Parameter* Expect(std::string_view name, AnimatorParameterType type, const char* what);
  void Declare(std::string name, AnimatorParameterType type, bool on, float value);
  void StartPending(Binding& b);

  std::vector<Parameter> parameters_;
  // Held by pointer so that a clip call binding more clips moves no player.
  std::vector<std::unique_ptr<Binding>> bindings_;
  ClipPlayer direct_;
  std::shared_ptr<AnimationClip> directPending_;
  AnimatorUpdateMode mode_ = AnimatorUpdateMode::Normal;
};

}  // namespace engine
