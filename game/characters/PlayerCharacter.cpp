/*
 * Updates the player's body each frame and sends its flashlight state to other peers. The update
 * depends on an animator: without one it returns before UpdateFunction and before the fall test,
 * so no fall damage is dealt either. Death goes through a cleanup function shared with other human
 * bodies, which resets the saved record.
 */
#include "game/characters/PlayerCharacter.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/characters/CharacterAnimatorStates.h"
#include "game/characters/CharacterMotor.h"
#include "game/core/CharacterRecords.h"
#include "game/core/Fendrel.h"

namespace gorrim {

void CharacterDeathCleanup(CharacterSystem& character) {
  // A dead character starts its level again: its record goes back to starter items and full
  // vitals. The carried items are left by the body's CharacterItemDroper, which answers the
  // same message.
  const Network* net = character.world().findSystem<Network>();
  // A missing Network system counts as offline play, so the reset goes ahead; only a client leaves
  // the record to its host.
  if (net && net->isClient()) return;
  if (CharacterRecords* save = Fendrel::playerSave().As<CharacterRecords>())
    save->DeleteSave(character.UserID, character.CharacterKey, character.UserName);
}

void PlayerCharacter::OnStart() {
  CharacterSystem::OnStart();
  if (Animator* a = animator.get()) a->SetInteger("Shoot_Type", AttackType);
}

void PlayerCharacter::OnUpdate() {
  Animator* a = animator.get();
  if (!a) return;
  a->SetInteger("UpperState", 1);
  UpdateFunction();
  // FallDamage is virtual, so a subclass can change the cost of a fall without repeating this
  // update.
  if (Falling()) ApplyDamage(FallDamage(), Motor->velocity, "", "");
}

void PlayerCharacter::PlayMoveAnimation(float magnitude) { SetMoveState(animator.get(), "LowerState", magnitude); }

void PlayerCharacter::PlayAttackAnimation(bool attacking, int32_t attacktype) {
  SetShootState(animator.get(), attacking, attacktype);
}

void PlayerCharacter::OnThisThingDead() { CharacterDeathCleanup(*this); }

void PlayerCharacter::ToggleFlash() {
  NetworkView* view = networkViewer.get();
  // Sends the flag as it stands and does not flip it, so a caller has to change ToggleFlashlight
  // first for the others to get the new state.
  if (view && view->hasAuthority() && NetworkRunning()) view->RPC(kToggleFlashRpc, RpcTarget::Others, ToggleFlashlight);
}

void PlayerCharacter::toggleFlash(bool on, const MessageInfo&) { ToggleFlashlight = on; }

void PlayerCharacter::UpdateHeadRotation(Quat rotation, const MessageInfo&) { CameraRotation = rotation; }

}  // namespace gorrim
