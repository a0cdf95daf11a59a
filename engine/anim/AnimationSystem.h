#pragma once
// Steps every enabled Animator and Animation of a world once per frame, after the
// per-frame hooks and routines (OnAfterUpdate, after navigation), and owns the world's
// controller cache.
//
// The lists are kept from the components' OnEnable / OnDisable, so a frame costs nothing
// for objects without animation. Components enabled during the pass start next frame.
#include <vector>

#include "engine/anim/AnimatorControllerCache.h"
#include "engine/core/World.h"

namespace gorrim {

class Animator;
class Animation;

class AnimationSystem : public WorldSystem {
 public:
  explicit AnimationSystem(World& world);
  int order() const override { return 100; }  // after navigation agents
  void OnAfterUpdate() override;

  // Controllers by asset name; tests add controllers built in code here.
  AnimatorControllerCache& controllers() { return controllers_; }

  // Enabled animators and clip players, in the order they were enabled. A slot may read
  // null while a pass is running (a component disabled by an animation event).
  const std::vector<Animator*>& animators() const { return animators_; }
  const std::vector<Animation*>& animations() const { return animations_; }

  void Add(Animator& a);
  void Remove(Animator& a);
  void Add(Animation& a);
  void Remove(Animation& a);

 private:
  World& world_;
  AnimatorControllerCache controllers_;
  std::vector<Animator*> animators_;
  std::vector<Animation*> animations_;
  bool stepping_ = false;
  bool holes_ = false;
};

}  // namespace gorrim
