/*
 * Runs the state machine an AnimatorController describes. Step advances the current state, blends
 * in the next one during a transition or else looks for a transition to start, then fires the
 * events passed, hands root motion to the components or applies it, and sends the IK message.
 * EnsureController loads the controller on first use, also from the parameter accessors, and Reset
 * then fills the values and the current state to match it. Game code runs inside Step, so Step
 * holds on to the controller and checks after events and the move stage that the component is
 * still active.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace gorrim {

namespace {

// Lookup indexes this by AnimatorParameterType for its messages, so the order must follow that
// enum.
constexpr std::string_view kTypeNames[] = {"float", "int", "bool", "trigger"};

// Number of k (integers) with k + e in the range from `lo` to `hi`, `lo` included only when
// `inclusive`; `hi` always included.
int Crossings(float lo, float hi, float e, bool inclusive) {
  if (hi < lo) return 0;
  // From 0.9 to 2.1 with e = 0.5 this is floor(1.6) - floor(0.4) = 1, for the pass at 1.5.
  double n = std::floor(static_cast<double>(hi) - e) - std::floor(static_cast<double>(lo) - e);
  // The difference of floors leaves out `lo` itself. From 0 to 0.3 with e = 0 it is 0, and this
  // adds the pass at the start.
  if (inclusive && std::floor(static_cast<double>(lo) - e) == static_cast<double>(lo) - e) n += 1;
  return static_cast<int>(std::min<double>(n, kMaxEventRepeats));
}

}  // namespace

void Animator::OnEnable() { world().system<AnimationSystem>().Add(*this); }
void Animator::OnDisable() {
  if (auto* s = world().findSystem<AnimationSystem>()) s->Remove(*this);
}

bool Animator::SetController(std::shared_ptr<AnimatorController> c) {
  std::string error;
  // Finalizes the controller if that hasn't been done yet; on failure the animator keeps the one
  // it had.
  if (!c || (!c->finalized() && !c->Finalize(error))) {
    world().log().Error(fmt::format("Animator on '{}': the controller given in code is invalid: {}", gameObject().Path(),
                                    c ? error : "none given"));
    return false;
  }
  ctrl_ = std::move(c);
  // From here on EnsureController ignores the `controller` name, so the given controller isn't
  // replaced by a loaded one.
  codeController_ = true;
  loadFailed_ = false;
  Reset();
  return true;
}

bool Animator::EnsureController() {
  if (codeController_) return ctrl_ != nullptr;
  if (ctrl_ && controller == loadedName_) return true;
  // A name that failed isn't tried again until `controller` changes, which gives one log line
  // instead of one per frame.
  if (loadFailed_ && controller == loadedName_) return false;
  loadedName_ = controller;
  ctrl_.reset();
  // Set before the attempt and cleared only on success, so both early returns below leave the
  // failure recorded.
  loadFailed_ = true;
  if (controller.empty()) {
    world().log().Warning(
        fmt::format("Animator on '{}' has no controller; it stays inert until one is set.", gameObject().Path()));
    return false;
  }
  std::string error;
  ctrl_ = world().system<AnimationSystem>().controllers().Get(controller, error);
  if (!ctrl_) {
    world().log().Error(fmt::format("Animator on '{}': controller \"{}\" couldn't be loaded: {}. The animator stays inert.",
                                    gameObject().Path(), controller, error));
    return false;
  }
  loadFailed_ = false;
  Reset();
  return true;
}

void Animator::Reset() {
  const auto& ps = ctrl_->parameters();
  // Parameters of all types share one float array, parallel to the controller's parameter list;
  // bools and triggers are held as 0 or 1.
  values_.assign(ps.size(), 0.0f);
  dampVelocity_.assign(ps.size(), 0.0f);
  for (size_t i = 0; i < ps.size(); ++i) {
    switch (ps[i].type) {
      case AnimatorParameterType::Float: values_[i] = ps[i].defaultFloat; break;
      case AnimatorParameterType::Int: values_[i] = static_cast<float>(ps[i].defaultInt); break;
      default: values_[i] = ps[i].defaultBool ? 1.0f : 0.0f; break;
    }
  }
  Enter(current_, ctrl_->defaultState(), 0.0f);
  next_ = Playing{};
  inTransition_ = false;
  transitionTime_ = transitionDuration_ = 0;
  // Warnings already given concerned the former controller, so the new one may report the same
  // names again.
  warned_.clear();
}

// Logs once per key until the next Reset. Parameter and state warnings use the bare name as the
// key, so different problems with one name share a single warning.
void Animator::Warn(std::string_view key, const std::string& text) const {
  for (const auto& w : warned_)
    if (w == key) return;
  warned_.emplace_back(key);
  world().log().Warning(text);
}

// Gives the parameter's index, or -1 when there is no controller, no such name or another type. On
// -1 the setters do nothing and the getters return 0 or false.
int Animator::Lookup(std::string_view name, AnimatorParameterType type) const {
  // Parameters may be set before the first frame (in OnStart); load the controller lazily.
  if (!const_cast<Animator*>(this)->EnsureController()) return -1;
  int i = ctrl_->FindParameter(name);
  if (i < 0) {
    Warn(name, fmt::format("Animator on '{}': parameter \"{}\" does not exist in controller \"{}\"; ignored.",
                           gameObject().Path(), name, ctrl_->name));
    return -1;
  }
  AnimatorParameterType actual = ctrl_->parameters()[static_cast<size_t>(i)].type;
  if (actual != type) {
    Warn(name,
         fmt::format("Animator on '{}': parameter \"{}\" of controller \"{}\" is a {}, not a {}; ignored.", gameObject().Path(),
                     name, ctrl_->name, kTypeNames[static_cast<size_t>(actual)], kTypeNames[static_cast<size_t>(type)]));
    return -1;
  }
  return i;
}

bool Animator::HasParameter(std::string_view name) const {
  return const_cast<Animator*>(this)->EnsureController() && ctrl_->FindParameter(name) >= 0;
}

void Animator::SetFloat(std::string_view name, float value) {
  int i = Lookup(name, AnimatorParameterType::Float);
  if (i < 0) return;
  if (!std::isfinite(value)) {
    Warn(name, fmt::format("Animator on '{}': parameter \"{}\" was given a value that is not finite; ignored.",
                           gameObject().Path(), name));
    return;
  }
  values_[static_cast<size_t>(i)] = value;
  // Drops the speed built up by the damped overload, so a later damped call starts from rest at
  // this value.
  dampVelocity_[static_cast<size_t>(i)] = 0;
}

void Animator::SetFloat(std::string_view name, float target, float dampTime, float deltaTime) {
  if (!(dampTime > 0)) return SetFloat(name, target);
  int i = Lookup(name, AnimatorParameterType::Float);
  // A zero step changes nothing, and the settling test below can divide by deltaTime.
  if (i < 0 || !(deltaTime > 0)) return;
  if (!std::isfinite(target) || !std::isfinite(dampTime) || !std::isfinite(deltaTime)) {
    Warn(name, fmt::format("Animator on '{}': parameter \"{}\" was given a value that is not finite; ignored.",
                           gameObject().Path(), name));
    return;
  }
  // Critically damped spring, integrated exactly for the frame (the exponential by its
  // usual rational approximation): it never overshoots and is frame-rate independent,
  // unlike a plain lerp by dt / dampTime.
  float& current = values_[static_cast<size_t>(i)];
  float& vel = dampVelocity_[static_cast<size_t>(i)];
  const float omega = 2.0f / dampTime;
  const float x = omega * deltaTime;
  // With dampTime 0.2 and deltaTime 0.02, omega is 10, x is 0.2 and decay about 0.819. Going from
  // 0 at rest towards 1, temp is -0.2, so the value becomes 1 - 1.2 * 0.819, about 0.017, and the
  // velocity about 1.64: a soft start that gathers speed.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (vel + omega * change) * deltaTime;
  vel = (vel - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Passing the target ends the motion there; so does coming within float noise of it,
  // so that a value left to settle reads exactly the target instead of creeping forever.
  const float settle = 1e-5f * std::max(1.0f, std::fabs(target));
  if ((target - current > 0.0f) == (out > target) || (std::fabs(out - target) < settle && std::fabs(vel) < settle / deltaTime)) {
    out = target;
    vel = 0;
  }
  current = out;
}

float Animator::GetFloat(std::string_view name) const {
  int i = Lookup(name, AnimatorParameterType::Float);
  return i < 0 ? 0.0f : values_[static_cast<size_t>(i)];
}

void Animator::SetInteger(std::string_view name, int value) {
  int i = Lookup(name, AnimatorParameterType::Int);
  // Held as a float, which is exact for whole numbers up to 16,777,216 in magnitude.
  if (i >= 0) values_[static_cast<size_t>(i)] = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view name) const {
  int i = Lookup(name, AnimatorParameterType::Int);
  return i < 0 ? 0 : static_cast<int>(values_[static_cast<size_t>(i)]);
}

void Animator::SetBool(std::string_view name, bool value) {
  int i = Lookup(name, AnimatorParameterType::Bool);
  if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
  int i = Lookup(name, AnimatorParameterType::Bool);
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetTrigger(std::string_view name) {
  int i = Lookup(name, AnimatorParameterType::Trigger);
  if (i >= 0) values_[static_cast<size_t>(i)] = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
  int i = Lookup(name, AnimatorParameterType::Trigger);
  if (i >= 0) values_[static_cast<size_t>(i)] = 0.0f;
}

// During a timed transition this still names the state being left; the next one becomes current
// when the blend completes.
std::string_view Animator::GetCurrentStateName() const {
  if (!ctrl_ || current_.state < 0) return {};
  return ctrl_->states()[static_cast<size_t>(current_.state)].name;
}

std::string_view Animator::GetNextStateName() const {
  if (!ctrl_ || !inTransition_) return {};
  return ctrl_->states()[static_cast<size_t>(next_.state)].name;
}

float Animator::transitionProgress() const {
  if (!inTransition_ || transitionDuration_ <= 0) return 0.0f;
  return math::Clamp01(transitionTime_ / transitionDuration_);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  if (!EnsureController()) return;
  int s = ctrl_->FindState(stateName);
  if (s < 0) {
    Warn(stateName, fmt::format("Animator on '{}': state \"{}\" does not exist in controller \"{}\"; Play ignored.",
                                gameObject().Path(), stateName, ctrl_->name));
    return;
  }
  // Takes effect at once and abandons any transition in progress. The state is entered fresh, so
  // an event exactly at the given time can still fire in the next step.
  Enter(current_, s, std::isfinite(normalizedTime) ? normalizedTime : 0.0f);
  inTransition_ = false;
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
  auto w = [](float v) { return std::isfinite(v) ? math::Clamp01(v) : 0.0f; };
  lookAt_.weight = w(weight);
  lookAt_.bodyWeight = w(bodyWeight);
  lookAt_.headWeight = w(headWeight);
  lookAt_.eyesWeight = w(eyesWeight);
  lookAt_.clampWeight = w(clampWeight);
}

void Animator::Enter(Playing& p, int state, float time) {
  p.state = state;
  p.time = time;
  // Marks that no step has run in this state yet, so events and exit times exactly at the entry
  // time count as passed.
  p.fresh = true;
}

void Animator::Advance(Playing& p, float dt, float weight, Vec3& localDelta, float& turnDelta) {
  const AnimatorState& s = ctrl_->states()[static_cast<size_t>(p.state)];
  const float before = p.time;
  // Time is measured in state lengths: dt 0.5 at speed 2 in a state of 4 seconds adds 0.25.
  const float after = before + dt * s.speed / s.length;
  p.time = after;
  const bool fresh = p.fresh;
  p.fresh = false;
  // A state that does not loop holds its last pose: time runs on (exit times compare with
  // it) but motion and events stop at the end.
  float lo = before, hi = after;
  if (!s.loop) {
    lo = math::Clamp01(before);
    hi = math::Clamp01(after);
  }
  // Going from 0.9 to 1.2 in a non-looping state of 2 seconds gives only the last 0.1, or 0.2
  // seconds of motion.
  const float seconds = (hi - lo) * s.length;
  // Added, not assigned: during a transition both states contribute here, with weights that sum to
  // 1.
  localDelta += s.rootVelocity * (seconds * weight);
  turnDelta += s.rootAngularVelocity * (seconds * weight);
  // Playing backwards still moves the root backwards, but fires no events.
  if (after < before || s.events.empty()) return;
  for (size_t i = 0; i < s.events.size(); ++i) {
    const float e = s.events[i].time;
    int n = s.loop ? Crossings(before, after, e, fresh)
                   : ((e > before || (fresh && e >= before)) && e <= std::min(after, 1.0f) ? 1 : 0);
    for (int k = 0; k < n; ++k) due_.push_back({p.state, i});
  }
}

// All conditions must hold; an empty list does, which leaves the decision to the exit time.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const float v = values_[static_cast<size_t>(c.parameterIndex)];
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v != 0; break;
      case AnimatorConditionMode::IfNot: ok = v == 0; break;
      case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
      case AnimatorConditionMode::Less: ok = v < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::ExitTimePassed(const AnimatorTransition& t, float before, bool wasFresh) const {
  if (!t.exitTime) return true;
  const float e = *t.exitTime;
  const AnimatorState& s = ctrl_->states()[static_cast<size_t>(current_.state)];
  // A looping state offers an exit time below 1 once per loop, when it is passed; any other
  // exit time stays open once reached.
  if (!s.loop || e >= 1.0f) return current_.time >= e;
  // With an exit time of 0.8, the step from 0.75 to 0.85 opens the transition and the one from
  // 0.85 to 0.95 doesn't; the next chance comes at 1.8.
  return Crossings(before, current_.time, e, wasFresh) > 0;
}

void Animator::StartTransition(const AnimatorTransition& t) {
  // Triggers are used up only by a transition that is taken. One set during a running transition
  // stays set, because no conditions are tested until that transition ends.
  for (const AnimatorCondition& c : t.conditions)
    if (ctrl_->parameters()[static_cast<size_t>(c.parameterIndex)].type == AnimatorParameterType::Trigger)
      values_[static_cast<size_t>(c.parameterIndex)] = 0;
  // An instant switch never sets inTransition_, so Step doesn't divide by a zero duration.
  if (t.duration <= 0) {
    Enter(current_, t.toIndex, 0.0f);
    return;
  }
  Enter(next_, t.toIndex, 0.0f);
  inTransition_ = true;
  transitionTime_ = 0;
  transitionDuration_ = t.duration;
}

void Animator::Step(float dt) {
  // Cleared ahead of the early return, so an animator without a controller, or given a bad dt,
  // reports no motion instead of the last frame's.
  deltaPosition_ = Vec3(0.0f);
  deltaRotation_ = math::kIdentity;
  velocity_ = Vec3(0.0f);
  if (!EnsureController() || !std::isfinite(dt) || dt < 0) return;
  // Hold the controller: game code called by an event may replace it.
  std::shared_ptr<const AnimatorController> ctrl = ctrl_;
  const float sdt = dt * (std::isfinite(speed) ? speed : 0.0f);
  due_.clear();

  Vec3 local(0.0f);
  float turn = 0;
  // Advance changes the time and clears the fresh flag, but the exit time test needs both as they
  // were before this step.
  const float before = current_.time;
  const bool wasFresh = current_.fresh;
  float w = 0;
  if (inTransition_) {
    // The absolute value lets a transition complete even when the animator runs at a negative
    // speed.
    transitionTime_ += std::fabs(sdt);
    w = math::Clamp01(transitionTime_ / transitionDuration_);
  }
  Advance(current_, sdt, 1.0f - w, local, turn);
  if (inTransition_) {
    Advance(next_, sdt, w, local, turn);
    if (transitionTime_ >= transitionDuration_) {
      // The copy keeps the time reached during the blend, so the new state carries on from there.
      // The search for a further transition waits until the next step.
      current_ = next_;
      inTransition_ = false;
    }
  } else {
    const AnimatorTransition* chosen = nullptr;
    // These come before the current state's own transitions, and within each list the first match
    // wins.
    for (int i : ctrl->anyTransitions()) {
      const AnimatorTransition& t = ctrl->transitions()[static_cast<size_t>(i)];
      // Without this, a condition that stays true would restart the current state again and again.
      if (t.toIndex == current_.state && !t.canTransitionToSelf) continue;
      if (ConditionsHold(t) && ExitTimePassed(t, before, wasFresh)) {
        chosen = &t;
        break;
      }
    }
    if (!chosen)
      for (int i : ctrl->transitionsFrom(current_.state)) {
        const AnimatorTransition& t = ctrl->transitions()[static_cast<size_t>(i)];
        if (ConditionsHold(t) && ExitTimePassed(t, before, wasFresh)) {
          chosen = &t;
          break;
        }
      }
    // The state entered here begins at time 0 and is first advanced in the next step.
    if (chosen) StartTransition(*chosen);
  }

  Transform& tr = transform();
  const Quat rot = tr.rotation();
  // Root velocities are in the object's own space, so the move is turned by its rotation. The
  // deltas are ready before the events fire, so methods called by them can read this step's
  // motion.
  deltaPosition_ = rot * local;
  deltaRotation_ = math::AngleAxis(turn, math::kUp);
  if (dt > 0) velocity_ = deltaPosition_ / dt;

  FireDueEvents();
  if (!isActiveAndEnabled()) return;

  // One component that handles the move message is enough to take over the root motion, even when
  // applyRootMotion is set.
  bool handled = false;
  for (const auto& c : gameObject().components())
    handled = handled || c->type().FindMessage(kOnAnimatorMove.name.hash) != nullptr;
  if (handled) {
    gameObject().SendMessage(kOnAnimatorMove);
  } else if (applyRootMotion) {
    tr.SetPosition(tr.position() + deltaPosition_);
    tr.SetRotation(deltaRotation_ * rot);
  }
  if (!isActiveAndEnabled()) return;

  // The look-at weight lasts for one step: it is cleared just before the IK message, so a
  // component has to set it again each time to keep looking.
  lookAt_.weight = 0;
  gameObject().SendMessage(kOnAnimatorIK, int32_t{0});
}

void Animator::FireDueEvents() {
  if (due_.empty()) return;
  // The gathered entries are indexes into this controller's states, so it is kept for the whole
  // loop even if a method swaps `ctrl_`.
  std::shared_ptr<const AnimatorController> ctrl = ctrl_;
  // Copy: a method may step or replace this animator.
  std::vector<DueEvent> due;
  due.swap(due_);
  for (const DueEvent& d : due) {
    const AnimatorState& s = ctrl->states()[static_cast<size_t>(d.state)];
    const AnimationEvent& e = s.events[d.index];
    AnimationEventResult r = DispatchAnimationEvent(gameObject(), e);
    if (r.receivers == 0)
      Warn("event:" + e.function,
           fmt::format("Animator on '{}': animation event \"{}\" of state \"{}\" has no receiver (no component of the object "
                       "registered a method of that name{}).",
                       gameObject().Path(), e.function, s.name,
                       r.mismatched ? " taking none, a string, an int, a float or a bool" : ""));
    // Once a method has disabled the animator, the events left in this batch are dropped.
    if (!isActiveAndEnabled()) break;
  }
  due.clear();
  if (due_.empty()) due_.swap(due);  // keep the buffer's capacity
}

}  // namespace gorrim
