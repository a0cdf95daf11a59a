#pragma once
// An animation controller: parameters, states, transitions and a default state.
//
// Controllers are content (content/animators/<name>.json, described in docs/animation.md)
// or built in code. Either way a controller is validated and its names resolved once, by
// Finalize(); an Animator only ever runs a finalised controller, so the per-frame step never
// meets an unknown state or parameter.
//
//   AnimatorController c;
//   c.AddParameter("Shoot", AnimatorParameterType::Trigger);
//   c.AddState("Idle");
//   c.AddState("Fire", 0.5f, false).events.push_back({1.0f, "OnAction"});
//   c.AddTransition("Any", "Fire", 0.1f).When("Shoot", AnimatorConditionMode::If);
//   c.AddTransition("Fire", "Idle", 0.1f).exitTime = 1.0f;
//   std::string error;
//   bool ok = c.Finalize(error);
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationEvent.h"
#include "engine/math/Math.h"

namespace gorrim {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
std::span<const std::string_view> GorrimEnumNames(AnimatorParameterType);

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;    // Float
  int defaultInt = 0;        // Int
  bool defaultBool = false;  // Bool and Trigger
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
std::span<const std::string_view> GorrimEnumNames(AnimatorConditionMode);

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;      // Greater, Less, Equals, NotEqual
  int parameterIndex = -1;  // set by Finalize
};

struct AnimatorState {
  std::string name;
  float speed = 1;
  float length = 1;  // seconds at speed 1 [Limit: > 0]
  bool loop = true;
  // Root motion while this state plays at speed 1: metres per second in the object's own
  // frame, and degrees per second about the up axis.
  Vec3 rootVelocity{0.0f};
  float rootAngularVelocity = 0;
  std::vector<AnimationEvent> events;  // in any order; time in 0..1
};

struct AnimatorTransition {
  std::string from;  // a state name, or "Any"
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  // Normalised time of the source state after which the transition may start; none for
  // a transition that waits only on its conditions.
  std::optional<float> exitTime;
  float duration = 0;  // seconds of cross-fade
  // An "Any" transition that leads to the state already playing restarts it only when set.
  bool canTransitionToSelf = false;
  int fromIndex = -1;  // set by Finalize; -1 for "Any"
  int toIndex = -1;

  AnimatorTransition& When(std::string parameter, AnimatorConditionMode mode, float threshold = 0) {
    conditions.push_back({std::move(parameter), mode, threshold, -1});
    return *this;
  }
};

class AnimatorController {
 public:
  static constexpr std::string_view kAnyState = "Any";

  std::string name;  // asset name, for log lines

  AnimatorParameter& AddParameter(std::string name, AnimatorParameterType type);
  AnimatorState& AddState(std::string name, float length = 1.0f, bool loop = true);
  AnimatorTransition& AddTransition(std::string from, std::string to, float duration = 0.0f);
  // The first state added is the default until this is called.
  void SetDefaultState(std::string name) { defaultStateName_ = std::move(name); }

  // Resolves names and checks the whole controller. Returns false with a message naming
  // the offending state, transition or parameter; the controller must not be run then.
  bool Finalize(std::string& error);
  bool finalized() const { return finalized_; }

  // Parses a controller file. Null with a message (prefixed by `fileName`) on bad input.
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, const std::string& fileName, std::string& error);

  // -1 when absent.
  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }
  // Indices into transitions(), in declaration order: those from "Any", and those from a state.
  const std::vector<int>& anyTransitions() const { return anyTransitions_; }
  const std::vector<int>& transitionsFrom(int state) const { return fromState_[static_cast<size_t>(state)]; }

 private:
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::string defaultStateName_;
  int defaultState_ = -1;
  std::vector<int> anyTransitions_;
  std::vector<std::vector<int>> fromState_;
  bool finalized_ = false;
};

}  // namespace gorrim
