#pragma once
// Drives the agent's animation controller from its movement: float "Forward" and "Turn"
// (damped), the playback speed, the head looking at the player while chasing (useIK), and
// the animation's root motion turned into the rigid body's horizontal velocity.
#include "engine/core/Component.h"

namespace gorrim {

class Animator;
class Rigidbody;
class node_AIMovement;

class node_AIAnimation : public Component {
 public:
  bool useIK = false;
  float lookOffset = 2;  // metres above the player's position that the head looks at
  Animator* m_Animator = nullptr;
  node_AIMovement* aiM = nullptr;
  Rigidbody* m_Rigidbody = nullptr;

  // Called by the agent's Move every frame; `tAmount` is in radians. Does nothing before
  // this component's first frame or without an Animator.
  void UpdateAnimator(float fAmount, float tAmount, float smooth, float animSpeed);

  void OnAnimatorIK(int32_t layer);  // named message from the Animator's look-at pass
  void OnAnimatorMove();             // named message: this frame's root motion

  void OnStart() override;
};

}  // namespace gorrim
