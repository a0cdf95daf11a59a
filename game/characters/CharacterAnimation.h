#pragma once
// Turns a character's upper body with its view: on the owning peer the spine takes the
// pitch of the first-person camera and the rotation goes to the other peers every frame
// ("UpdateHeadRotation"), where the received value turns the remote copy's spine.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "game/core/SendPacer.h"

namespace gorrim {

class Animator;
class CharacterSystem;
class GameObject;

class CharacterAnimation : public Component {
 public:
  Ref<GameObject> upperSpine;       // the upper-body bone
  Ref<GameObject> headCamera;       // the view; the first camera among the children when unset
  Quat CameraRotation{1, 0, 0, 0};  // local rotation given to the spine

  // "UpdateHeadRotation" from the character's controlling peer.
  void UpdateHeadRotation(Quat rotation, const MessageInfo& info);

  void OnStart() override;
  void OnUpdate() override;

 private:
  Ref<Animator> animator_;
  Ref<CharacterSystem> character_;
  // "UpdateHeadRotation" goes out when the head turned, at most 15 times a second, and once
  // a second while it stays still.
  SendPacer headPacer_;
  Quat sentRotation_{1, 0, 0, 0};
};

}  // namespace gorrim
