/*
 * Enters both animation components in the global type registry, pairing each field's string name
 * with a member pointer, so renaming a member doesn't change its registered name but editing the
 * string does.
 */
#include "engine/anim/AnimationTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"

namespace gorrim {

void RegisterAnimationTypes() {
  auto& r = TypeRegistry::Global();
  r.Register<Animator>("Animator")
      .Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Field("applyRootMotion", &Animator::applyRootMotion);
  r.Register<Animation>("Animation")
      .Field("clip", &Animation::clip)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Field("wrapMode", &Animation::wrapMode)
      .Field("clips", &Animation::clips);
}

}  // namespace gorrim
