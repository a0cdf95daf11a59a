#pragma once
// Plays an animation controller on its object: parameters, the current state and the
// cross-fade to the next, animation events, root motion and the look-at pass.
//
// Each frame, after the per-frame hooks (AnimationSystem, OnAfterUpdate), the animator
//   1. advances the playing state (and the state faded in), firing the events passed;
//   2. finishes a cross-fade whose duration is over, or else checks the transitions: those
//      from "Any" first, then those of the current state, in order; the first whose
//      conditions hold (and whose exit time has been passed) starts, consuming the triggers
//      it tests;
//   3. reports root motion: the message "OnAnimatorMove" when a component of the object
//      handles it, else moves the object itself when applyRootMotion is set;
//   4. clears the look-at weight and sends "OnAnimatorIK" (int layer 0), in which components
//      call SetLookAtWeight / SetLookAtPosition for the frame.
//
// Without a usable controller (missing or invalid file: logged once) the animator is inert:
// setters do nothing, getters return defaults, the state name is empty.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/MessageName.h"
#include "engine/math/Math.h"

namespace gorrim {

class AnimationSystem;

inline constexpr MessageName kOnAnimatorMove{"OnAnimatorMove"};
inline constexpr MessageName kOnAnimatorIK{"OnAnimatorIK"};

struct LookAtState {
  float weight = 0;
  float bodyWeight = 0;
  float headWeight = 1;
  float eyesWeight = 0;
  float clampWeight = 0.5f;
  Vec3 position{0.0f};
};

class Animator : public Component {
 public:
  std::string controller;  // asset name: content/animators/<controller>.json
  float speed = 1.0f;      // playback speed of every state
  bool applyRootMotion = false;

  // Uses a controller built in code (finalised if needed) instead of the `controller` asset.
  // Returns false, and logs, when it does not finalise.
  bool SetController(std::shared_ptr<AnimatorController> c);
  // The controller being played, or null while inert.
  const AnimatorController* runtimeController() const { return ctrl_.get(); }

  // --- parameters. An unknown name (or one of another type) logs a warning once per name
  // and does nothing; a getter then returns 0 / false.
  void SetFloat(std::string_view name, float value);
  // Moves the parameter towards `value` with critically damped smoothing: `dampTime` is
  // about the time to get most of the way there; `deltaTime` is this frame's duration.
  // A dampTime of 0 or less sets the value at once.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // Stays set until a transition that tests it starts, or until reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const;

  // --- state. During a cross-fade the current state is still the source state.
  std::string_view GetCurrentStateName() const;
  bool IsName(std::string_view stateName) const { return !stateName.empty() && GetCurrentStateName() == stateName; }
  bool IsInTransition() const { return inTransition_; }
  // The state being faded in, or empty.
  std::string_view GetNextStateName() const;
  // Time in the current state in lengths: its integer part counts completed loops.
  float normalizedTime() const { return current_.time; }
  // 0..1 progress of the running cross-fade; 0 when none runs.
  float transitionProgress() const;
  // Jumps to a state now, without a cross-fade. Unknown names log a warning and do nothing.
  void Play(std::string_view stateName, float normalizedTime = 0.0f);

  // --- look-at, meant to be called in the "OnAnimatorIK" pass; read by the renderer.
  void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                       float clampWeight = 0.5f);
  void SetLookAtPosition(const Vec3& position) { lookAt_.position = position; }
  const LookAtState& lookAt() const { return lookAt_; }

  // --- root motion of the last animator step, in world space.
  Vec3 deltaPosition() const { return deltaPosition_; }
  Quat deltaRotation() const { return deltaRotation_; }
  // deltaPosition divided by the last step's duration (zero for a zero step).
  Vec3 velocity() const { return velocity_; }

  // Advances the animator by `dt` seconds. The animation system calls it once per frame;
  // tests and tools may call it directly.
  void Step(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;
  struct Playing {
    int state = -1;
    float time = 0;     // normalised, unwrapped
    bool fresh = true;  // just entered: events at time 0 are still due
  };
  bool EnsureController();
  void Reset();
  int Lookup(std::string_view name, AnimatorParameterType type) const;
  void Advance(Playing& p, float dt, float weight, Vec3& localDelta, float& turnDelta);
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ExitTimePassed(const AnimatorTransition& t, float before, bool wasFresh) const;
  void StartTransition(const AnimatorTransition& t);
  void Enter(Playing& p, int state, float time);
  void Warn(std::string_view key, const std::string& text) const;
  void FireDueEvents();

  std::shared_ptr<const AnimatorController> ctrl_;
  std::string loadedName_;
  bool codeController_ = false;
  bool loadFailed_ = false;
  std::vector<float> values_;        // per parameter: float value, or int/bool as a number
  std::vector<float> dampVelocity_;  // per parameter: velocity of the damped setter
  Playing current_;
  Playing next_;
  bool inTransition_ = false;
  float transitionTime_ = 0;
  float transitionDuration_ = 0;
  LookAtState lookAt_;
  Vec3 deltaPosition_{0.0f};
  Quat deltaRotation_{1, 0, 0, 0};
  Vec3 velocity_{0.0f};
  struct DueEvent {
    int state;
    size_t index;
  };
  std::vector<DueEvent> due_;
  mutable std::vector<std::string> warned_;
  int slot_ = -1;  // index in the animation system's list
};

}  // namespace gorrim
