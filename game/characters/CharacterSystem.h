#pragma once
// Base of every character: the player's body and the others. It is a DamageManager (hit
// points, death, dead replacement, and the identity fields ID, Team, UserName, UserID and
// IsMine) plus the identity spawning hands over: the saved-character key, and the body's
// movement (through its CharacterMotor), attacks, animations and sounds.
//
// Network play: the owning peer broadcasts the transform every frame ("UpdateTransform");
// attacks and their animations run on every peer through remote calls of the character's
// network identity. Offline every call takes its local path at once.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/RemoteCall.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/characters/DamageManager.h"

namespace gorrim {

class Animator;
class CharacterController;
class CharacterGear;
class CharacterMotor;
class Crosshair;
class FPSRayActive;

class CharacterSystem : public DamageManager {
 public:
  static constexpr RemoteCall kReceivePlayerInfoRpc{"receivePlayerInfo", RpcFrom::Host};

  static constexpr RemoteCall kUpdateTransformRpc{"UpdateTransform", RpcFrom::Authority, RpcDelivery::State()};
  // The host's answer to a position it refused: where the host has the body, so the player's
  // own copy goes back there instead of drifting apart from everyone else's.
  static constexpr RemoteCall kCorrectTransformRpc{"correctTransform", RpcFrom::Host};
  static constexpr RemoteCall kAttackAnimationRpc{"attackAnimation", RpcFrom::Authority};
  static constexpr RemoteCall kAttackToRpc{"attackTo", RpcFrom::Authority};
  static constexpr RemoteCall kUpdateAnimationRpc{"updateAnimation", RpcFrom::Authority};
  static constexpr RemoteCall kDoDamageRpc{"doDamage", RpcFrom::Authority};
  static constexpr RemoteCall kDoOverlapDamageRpc{"doOverlapDamage", RpcFrom::Authority};
  // The deciding peer's step of a computer-driven character, run on every peer (host only).
  static constexpr RemoteCall kMoveToPositionRpc{"MoveToPosition", RpcFrom::Host, RpcDelivery::State()};
  // A saved record applied to the body on every peer (sent by the host's saves).
  static constexpr RemoteCall kApplyDataRpc{"ApplyData", RpcFrom::Host};

  std::string CharacterKey;  // key of the saved character
  // The bag (the items library reads it whole through CharacterInventory::Of); it and the
  // companions below are found on this object when created.
  Ref<CharacterGear> inventory;
  Ref<Animator> animator;
  Ref<FPSRayActive> rayActive;
  Ref<CharacterController> controller;
  Ref<CharacterMotor> Motor;
  bool Sprint = false;
  float MoveSpeed = 0.7f;     // walking, units per second
  float MoveSpeedMax = 5.0f;  // running
  float TurnSpeed = 5.0f;
  float PrimaryWeaponDistance = 1.0f;
  int32_t PrimaryItemType = 0;
  int32_t AttackType = 0;  // current attack style ("Shoot_Type")
  int32_t Damage = 2;      // the built-in attack
  float DamageLength = 1.0f;
  int32_t Penetrate = 1;
  Vec3 DamageOffset{0, 1, 0};             // attack origin relative to the position
  std::vector<AudioClipRef> DamageSound;  // an attack hit
  std::vector<AudioClipRef> SoundIdle;
  float spdMovAtkMult = 1.0f;  // movement multiplier (an animal's bite sets it to 0)

  // --- movement ---
  // Hands the wanted velocity to the motor.
  void Move(Vec3 direction);
  // Move at the walking or running speed (Sprint), then the move animation.
  void MoveTo(Vec3 direction);
  // Walks toward a point at full speed from 1 unit away and slower closer in, turning to it.
  void MoveToPosition(Vec3 target);
  void MoveAnimation();
  // The owner's per-frame transform broadcast (network play only).
  void UpdatePosition();
  // Halfway toward the owner's pose each time; a seated character (one with a parent)
  // keeps its place and takes only the rotation and velocity.
  void UpdateTransform(Vec3 position, Quat rotation, Vec3 velocity);

  // --- attacks ---
  void AttackAnimation(int32_t attacktype);
  void AttackAnimation();
  void AttackTo(Vec3 direction, int32_t attacktype);
  void UpdateAnimationState();
  // Ranged attack through the rays, on every peer in network play; the shooter predicts the
  // hit sound at once.
  void DoDamage(Vec3 origin, const std::vector<Vec3>& directions, int32_t damage, float distance, int32_t penetrate,
                std::string id, std::string team);
  // The built-in attack along the forward direction.
  void DoDamage();
  void DoOverlapDamage(Vec3 origin, Vec3 direction, int32_t damage, float distance, float dot, std::string id, std::string team);
  // "GetInfo" / "Pickup" along a ray (the look ray and the use ray).
  void Checking(Vec3 origin, Vec3 direction);
  void Interactive(Vec3 origin, Vec3 direction);
  void PlayIdleSound();
  void PlayDamageSound();
  // Applies a saved character record through the player save store, when there is one.
  void ApplyData(std::string text);

  // Vector lists as text: "x,y,z|x,y,z" (floats in their shortest round-trip form). Reading
  // refuses the whole text (false, `out` untouched) when any vector is not three finite numbers.
  static std::string ConvertArrayToString(const std::vector<Vec3>& list);
  static bool ReadArrayFromString(std::string_view text, std::vector<Vec3>& out);

  // Overridable animation hooks: nothing in a plain character.
  virtual void PlayAttackAnimation(bool attacking, int32_t attacktype) { (void)attacking, (void)attacktype; }
  virtual void PlayMoveAnimation(float magnitude) { (void)magnitude; }

  // Whether this peer is host or client of a network game.
  bool NetworkRunning() const;
  // The character a client peer plays on this peer: the first active one whose network
  // identity has that peer as its authority. Null for peer 0 and when it has none.
  static CharacterSystem* OfPeer(World& world, int peer);
  // How far from its character a player's use may act, as the host checks it: the 3-unit
  // use ray, plus slack for the host's view of the body trailing the player's.
  static constexpr float kUseReach = 5.0f;
  // Whether `position` lies within `reach` units of this client peer's character (the host's
  // check of calls that act on the world where the player stands).
  static bool PeerWithinReach(World& world, int peer, Vec3 position, float reach);

  // --- remote-call handlers ---
  // Declared to come from the identity's authority (the player who controls the character)
  // or the host; the network layer refuses anyone else before these run.
  void receiveTransform(Vec3 position, Quat rotation, Vec3 velocity, const MessageInfo& info);
  // On the player's peer: the host refused its reported position; the body goes back to the
  // host's position, at rest.
  void correctTransform(Vec3 position, const MessageInfo& info);
  // The host's check of a client's position update: no faster than the character can move.
  // A refusal sends the host's position back ("correctTransform"), at most twice a second.
  const char* CheckTransform(Vec3 position, Quat rotation, Vec3 velocity, const MessageInfo& info);
  // The host's check of a client's shot: readable directions, fired from where it stands.
  const char* CheckDoDamage(Vec3 origin, const std::string& directions, int32_t damage, float distance, int32_t penetrate,
                            const std::string& id, const std::string& team, const MessageInfo& info);
  const char* CheckOverlapDamage(Vec3 origin, Vec3 direction, int32_t damage, float distance, float dot, const std::string& id,
                                 const std::string& team, const MessageInfo& info);
  void attackAnimation(int32_t attacktype, const MessageInfo& info);
  void attackTo(Vec3 direction, int32_t attacktype, const MessageInfo& info);
  void updateAnimation(int32_t attacktype, const MessageInfo& info);
  // The directions travel in the vector list text form.
  void doDamage(Vec3 origin, std::string directions, int32_t damage, float distance, int32_t penetrate, std::string id,
                std::string team, const MessageInfo& info);
  void doOverlapDamage(Vec3 origin, Vec3 direction, int32_t damage, float distance, float dot, std::string id, std::string team,
                       const MessageInfo& info);

  void OnCreate() override;
  void OnUpdate() override;

  // Takes the player's identity; the host forwards it to the other peers.
  void ReceivePlayerInfo(std::string id, std::string team, std::string characterKey, std::string userName, std::string userID);
  // "receivePlayerInfo" on the other peers (from the host only): sets ID and CharacterKey.
  void receivePlayerInfo(std::string id, std::string team, std::string characterKey, std::string userName, std::string userID);

  // "OnThisThingDead": a plain character keeps nothing to hand on; subclasses override.
  virtual void OnThisThingDead() {}

  // The crosshair of the first-person item this character holds: the first enabled
  // Crosshair active in its hierarchy (the inventory keeps only the equipped first-person
  // item active). Null when it holds none.
  Crosshair* EquippedCrosshair() const;

 protected:
  // The shared per-frame step: motor id, position broadcast, damage and death.
  void UpdateFunction();
  // Motor's vertical speed below this is a fatal fall.
  static constexpr float kFatalFallSpeed = -20.0f;
  bool Falling() const;
  void PlayRandom(const std::vector<AudioClipRef>& clips);

 private:
  // "UpdateTransform" goes out at most 15 times a second while the body moves or turns, and
  // once a second while it rests; the other peers' motors carry it on between updates.
  SendPacer transformPacer_;
  Vec3 sentPosition_{0.0f}, sentVelocity_{0.0f};
  Quat sentRotation_{1, 0, 0, 0};
  // On the peers that receive it: the last reported pose, followed every frame (halfway
  // toward where it has got to since, at the reported velocity) between the updates.
  void FollowReportedTransform();
  bool following_ = false;
  Vec3 reportedPosition_{0.0f}, reportedVelocity_{0.0f};
  Quat reportedRotation_{1, 0, 0, 0};
  double reportedAt_ = 0;
  void RunDamage(Vec3 origin, const std::vector<Vec3>& directions, int32_t damage, float distance, int32_t penetrate,
                 const std::string& id, const std::string& team);
  void RunOverlapDamage(Vec3 origin, Vec3 direction, int32_t damage, float distance, float dot, const std::string& id,
                        const std::string& team);
  // Where and when the host last accepted this character's position from its player.
  Vec3 acceptedPosition_{0.0f};
  double acceptedTime_ = 0;
  bool hasAccepted_ = false;
  double correctedAt_ = -1e9;  // when the host last sent the player its position back
};

}  // namespace gorrim
