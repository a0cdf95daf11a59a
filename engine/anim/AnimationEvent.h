#pragma once
// A call into game code at a point of an animation: when the playing state or clip passes
// normalised time `time`, the method `function` is called on the animated object's
// components. This is how an item's "OnAction" frame or a weapon's "ReloadComplete" at the
// end of its reload reach the game.
#include <cstdint>
#include <string>

#include "engine/core/Field.h"

namespace gorrim {

class GameObject;

// A frame long enough to pass an event many times (a hitch, a huge speed) fires it at most
// this often, so one bad frame cannot flood game code (the Animator and the Animation alike).
inline constexpr int kMaxEventRepeats = 8;

struct AnimationEvent {
  float time = 0;  // normalised time in the state or clip, 0..1
  std::string function;
  // The method's registered parameter type picks which of these it receives (none, a
  // string, an int, a float, or a bool that is intParameter != 0).
  std::string stringParameter;
  int32_t intParameter = 0;
  float floatParameter = 0;

  static void Describe(RecordFields<AnimationEvent>& f);
};

struct AnimationEventResult {
  int receivers = 0;   // components whose method ran
  int mismatched = 0;  // components whose method takes a parameter type events cannot give
};

// Calls `e.function` on every component of `target` that registered a method of that name,
// in component order. Nothing happens on an inactive object.
AnimationEventResult DispatchAnimationEvent(GameObject& target, const AnimationEvent& e);

}  // namespace gorrim
