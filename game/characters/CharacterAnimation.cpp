/*
 * Works out a spine rotation on the peer that owns the character, sends it through the character's
 * NetworkView and applies it on each peer's copy. CameraRotation is the link: the owner writes it
 * in OnUpdate, a remote copy gets it from UpdateHeadRotation, and the next OnUpdate puts it on the
 * bone.
 */
#include "game/characters/CharacterAnimation.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetworkView.h"
#include "engine/render/Camera.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/PlayerCharacter.h"

namespace gorrim {

namespace {
// Rotations closer than about a quarter of a degree count as the same.
constexpr float kSameRotation = 0.999998f;
}  // namespace

void CharacterAnimation::OnStart() {
  animator_ = gameObject().GetComponentInChildren<Animator>();
  character_ = gameObject().GetComponent<CharacterSystem>();
  if (!headCamera)
    if (Camera* cam = gameObject().GetComponentInChildren<Camera>()) headCamera = &cam->gameObject();
}

void CharacterAnimation::OnUpdate() {
  Animator* animator = animator_.get();
  CharacterSystem* character = character_.get();
  GameObject* spine = upperSpine.get();
  if (!animator || !character || !spine) return;
  if (character->IsMine) {
    const Vec3 e = spine->transform().localEulerAngles();
    const float pitch = headCamera ? headCamera->transform().eulerAngles().x : 0.0f;
    CameraRotation = math::Euler(e.x, e.y, -pitch);
    NetworkView* view = character->networkView();
    if (view && character->NetworkRunning()) {
      // q and -q are the same rotation, hence the absolute value. The comparison is with the last
      // rotation sent, not the last frame's, so a slow turn still adds up: 0.1 degrees a frame
      // passes the quarter degree on the third frame.
      const bool turned = std::abs(glm::dot(CameraRotation, sentRotation_)) < kSameRotation;
      if (headPacer_.Due(world().time(), turned)) {
        sentRotation_ = CameraRotation;
        view->RPC(PlayerCharacter::kUpdateHeadRotationRpc, RpcTarget::Others, CameraRotation);
      }
    }
  }
  spine->transform().SetLocalRotation(CameraRotation);
  if (Animation* clips = animator->gameObject().GetComponent<Animation>())
    if (AnimationState* state = clips->GetState(clips->clip)) state->AddMixingTransform(spine->transform());
}

// Only stores the value; the spine turns in OnUpdate.
void CharacterAnimation::UpdateHeadRotation(Quat rotation, const MessageInfo&) { CameraRotation = rotation; }

}  // namespace gorrim
