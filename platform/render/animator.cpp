/*
 * Turns parameter changes into clip playback in two stages. Setters and binders do not start a
 * clip; they record a pending request on the bindings of that parameter, and Update later starts
 * the request and advances the player. Several bindings may share one parameter, and each has its
 * own player and request. A clip given to Play uses a separate slot that runs after the bindings.
 * Clip calls run inside Update and may call back into this class, which shapes the order of its
 * steps.
 */
#include "platform/render/animator.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {
namespace {
const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}
}  // namespace

// The pointer leads into the parameter vector, so declaring another parameter can invalidate it.
Animator::Parameter* Animator::Find(std::string_view name) {
  for (auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
  for (const auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

// Lookup for the setters, which warns and returns null on an unknown name or a wrong type. The
// getters use Find directly and stay silent.
Animator::Parameter* Animator::Expect(std::string_view name, AnimatorParameterType type, const char* what) {
  Parameter* p = Find(name);
  if (!p) {
    Debug::LogWarning(std::string("Animator::") + what + ": no parameter '" + std::string(name) + "' on '" +
                      gameObject().name() + "'");
    return nullptr;
  }
  if (p->type != type) {
    Debug::LogWarning(std::string("Animator::") + what + ": parameter '" + p->name + "' is a " + TypeName(p->type));
    return nullptr;
  }
  return p;
}

void Animator::Declare(std::string name, AnimatorParameterType type, bool on, float value) {
  if (Find(name)) return;
  parameters_.push_back(Parameter{std::move(name), type, on, value});
}

void Animator::AddBool(std::string name, bool initial) {
  Declare(std::move(name), AnimatorParameterType::Bool, initial, 0);
}
void Animator::AddFloat(std::string name, float initial) {
  Declare(std::move(name), AnimatorParameterType::Float, false, initial);
}
void Animator::AddTrigger(std::string name) { Declare(std::move(name), AnimatorParameterType::Trigger, false, 0); }

// The running clip stops here, but the new one waits for Update. Going true, false, true between
// two updates leaves one WhenTrue request, so the clip restarts once.
void Animator::SetBool(std::string_view name, bool value) {
  Parameter* p = Expect(name, AnimatorParameterType::Bool, "SetBool");
  if (!p || p->on == value) return;
  p->on = value;
  for (auto& b : bindings_) {
    if (b->parameter != name || b->type != AnimatorParameterType::Bool) continue;
    b->player.Stop();
    b->pending = value ? Pending::WhenTrue : Pending::WhenFalse;
  }
}

bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = Find(name);
  return p && p->type == AnimatorParameterType::Bool && p->on;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Parameter* p = Expect(name, AnimatorParameterType::Float, "SetFloat")) p->value = value;
}

float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = Find(name);
  return p && p->type == AnimatorParameterType::Float ? p->value : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
  Parameter* p = Expect(name, AnimatorParameterType::Trigger, "SetTrigger");
  if (!p) return;
  // The flag is kept beside the requests so that a trigger set before it has a binding still
  // starts the clip bound later.
  p->on = true;
  for (auto& b : bindings_)
    if (b->parameter == name && b->type == AnimatorParameterType::Trigger) b->pending = Pending::WhenTrue;
}

// Withdraws a start that has not happened yet; a clip already running goes on.
void Animator::ResetTrigger(std::string_view name) {
  Parameter* p = Expect(name, AnimatorParameterType::Trigger, "ResetTrigger");
  if (!p) return;
  p->on = false;
  for (auto& b : bindings_)
    if (b->parameter == name && b->type == AnimatorParameterType::Trigger) b->pending = Pending::None;
}

// Adds a binding and replaces none, so binding the same name twice plays both clips. A bool that
// is false at this point does not start `whenFalse`; that clip waits for a change to false.
void Animator::BindBool(std::string parameter, std::shared_ptr<AnimationClip> whenTrue,
                        std::shared_ptr<AnimationClip> whenFalse) {
  // After this the name surely exists, so Find cannot return null, but an earlier declaration may
  // have given it another type.
  Declare(parameter, AnimatorParameterType::Bool, false, 0);
  const Parameter* p = Find(parameter);
  if (p->type != AnimatorParameterType::Bool) {
    Debug::LogWarning("Animator::BindBool: parameter '" + parameter + "' is a " + TypeName(p->type));
    return;
  }
  auto b = std::make_unique<Binding>();
  b->parameter = std::move(parameter);
  b->type = AnimatorParameterType::Bool;
  b->whenTrue = std::move(whenTrue);
  b->whenFalse = std::move(whenFalse);
  if (p->on) b->pending = Pending::WhenTrue;
  bindings_.push_back(std::move(b));
}

void Animator::BindTrigger(std::string parameter, std::shared_ptr<AnimationClip> clip) {
  Declare(parameter, AnimatorParameterType::Trigger, false, 0);
  const Parameter* p = Find(parameter);
  if (p->type != AnimatorParameterType::Trigger) {
    Debug::LogWarning("Animator::BindTrigger: parameter '" + parameter + "' is a " + TypeName(p->type));
    return;
  }
  auto b = std::make_unique<Binding>();
  b->parameter = std::move(parameter);
  b->type = AnimatorParameterType::Trigger;
  b->whenTrue = std::move(clip);
  if (p->on) b->pending = Pending::WhenTrue;
  bindings_.push_back(std::move(b));
}

void Animator::Play(std::shared_ptr<AnimationClip> clip) {
  direct_.Stop();
  directPending_ = std::move(clip);
}

// Parameter values are kept, so a bool that was true must go false and true again before its clip
// restarts.
void Animator::StopAll() {
  for (auto& b : bindings_) {
    b->player.Stop();
    b->pending = Pending::None;
  }
  direct_.Stop();
  directPending_.reset();
}

// A waiting request counts as playing, so this is true straight after a change, before Update has
// run.
bool Animator::isPlaying() const {
  if (direct_.playing() || directPending_) return true;
  for (const auto& b : bindings_)
    if (b->player.playing() || b->pending != Pending::None) return true;
  return false;
}

// With several bindings on one name, the first one bound answers.
float Animator::ClipTime(std::string_view parameter) const {
  for (const auto& b : bindings_)
    if (b->parameter == parameter) return static_cast<float>(b->player.time());
  return 0;
}

// Clearing the shared trigger flag does not rob other bindings of the same trigger, as each start
// depends on the binding's own request.
void Animator::StartPending(Binding& b) {
  const Pending which = b.pending;
  b.pending = Pending::None;
  if (b.type == AnimatorParameterType::Trigger) {
    if (Parameter* p = Find(b.parameter)) p->on = false;  // consumed
  }
  // A bool without a clip for the new value starts nothing and stays stopped.
  const std::shared_ptr<AnimationClip>& clip = which == Pending::WhenTrue ? b.whenTrue : b.whenFalse;
  if (clip) b.player.Start(clip);
}

void Animator::Update() {
  const double dt = mode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
  // Also leaves requests waiting while time stands still, and rejects NaN.
  if (!(dt > 0)) return;
  // By index: a clip call may bind more clips or set parameters.
  for (size_t i = 0; i < bindings_.size(); ++i) {
    Binding& b = *bindings_[i];
    // The request is cleared before Advance, so one made by a clip call is not lost. If a call in
    // binding 0 sets triggers for bindings 0 and 2, binding 2 starts in this pass and binding 0 at
    // the next update.
    if (b.pending != Pending::None) StartPending(b);
    b.player.Advance(dt, this);
    // A clip call may have switched this animator off; the remaining bindings and the direct clip
    // then hold, with their requests intact.
    if (!isActiveAndEnabled()) return;
  }
  if (directPending_) direct_.Start(std::move(directPending_));
  // Must come before Advance: a clip call may use Play, and that new clip has to survive until the
  // next update.
  directPending_.reset();
  direct_.Advance(dt, this);
}

}  // namespace engine
