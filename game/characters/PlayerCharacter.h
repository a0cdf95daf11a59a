#pragma once
// The player's body. Its animation controller takes "UpperState", "LowerState", "Shoot" and
// "Shoot_Type"; without one the character skips its per-frame update. A fall faster than
// 20 units per second kills it.
#include "engine/core/RemoteCall.h"
#include "game/characters/CharacterSystem.h"

namespace gorrim {

class PlayerCharacter : public CharacterSystem {
 public:
  static constexpr RemoteCall kToggleFlashRpc{"toggleFlash", RpcFrom::Authority};
  static constexpr RemoteCall kUpdateHeadRotationRpc{"UpdateHeadRotation", RpcFrom::Authority, RpcDelivery::State()};

  bool ToggleFlashlight = false;    // the flashlight is on
  Quat CameraRotation{1, 0, 0, 0};  // the head rotation last received

  // The owner tells the other peers the flashlight's state (network play only).
  void ToggleFlash();

  void PlayMoveAnimation(float magnitude) override;
  void PlayAttackAnimation(bool attacking, int32_t attacktype) override;
  // On the authoritative peer: the saved record goes and the carried items drop.
  void OnThisThingDead() override;

  // --- remote-call handlers (from the character's controlling peer) ---
  void toggleFlash(bool on, const MessageInfo& info);
  void UpdateHeadRotation(Quat rotation, const MessageInfo& info);

  void OnStart() override;
  void OnUpdate() override;

 protected:
  // The damage a fatal-speed fall does.
  virtual int32_t FallDamage() const { return 10000; }
};

// Death handling shared by the player's and other human bodies.
void CharacterDeathCleanup(CharacterSystem& character);

}  // namespace gorrim
