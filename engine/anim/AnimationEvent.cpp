/*
 * Calls methods registered by name on an object's components, giving each the event value that
 * fits its declared parameter type, and lists the event's fields for record handling.
 */
#include "engine/anim/AnimationEvent.h"

#include "engine/core/GameObject.h"

namespace gorrim {

void AnimationEvent::Describe(RecordFields<AnimationEvent>& f) {
  f.Field("time", &AnimationEvent::time)
      .Field("function", &AnimationEvent::function)
      .Field("string", &AnimationEvent::stringParameter)
      .Field("int", &AnimationEvent::intParameter)
      .Field("float", &AnimationEvent::floatParameter);
}

AnimationEventResult DispatchAnimationEvent(GameObject& target, const AnimationEvent& e) {
  AnimationEventResult r;
  if (!target.activeInHierarchy() || e.function.empty()) return r;
  const uint64_t hash = HashName(e.function);
  // Index loop: a method may add components (appended, not called by this event).
  const size_t n = target.components().size();
  // The starting count keeps newly added components out, and the live size keeps the index valid
  // if a method shortens the list.
  for (size_t i = 0; i < n && i < target.components().size(); ++i) {
    Component* c = target.components()[i].get();
    const MethodInfo* m = c->type().FindMethod(hash);
    if (!m) continue;
    Value arg;
    switch (m->arg) {
      case ValueType::None: break;
      case ValueType::String: arg = e.stringParameter; break;
      case ValueType::Int: arg = e.intParameter; break;
      case ValueType::Float: arg = e.floatParameter; break;
      case ValueType::Bool: arg = e.intParameter != 0; break;
      // This `continue` belongs to the for loop, so the method is counted as mismatched and not
      // called.
      default: ++r.mismatched; continue;
    }
    m->fn(*c, arg);
    ++r.receivers;
  }
  return r;
}

}  // namespace gorrim
