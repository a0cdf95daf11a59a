#pragma once
// Hit points, death and the dead replacement of anything that can be hurt: characters,
// breakable boxes, the Gorrim's body.
//
// Authority: offline the local game decides damage and death; in network play the host
// does, and mirrors the result to the other peers with "applyDamage" (each hit),
// "updateData" (id, team and hit points every frame once initialised) and "initializeData"
// (starting hit points). A client's own ApplyDamage only plays the pain sound; all three
// calls are accepted from the host only.
//
// Death, on the authoritative peer, the first frame HP is at or below 0: "OnThisThingDead"
// goes to every component of this object, then the object is removed (offline, unless
// PhysicsDie turns it into a loose body on layer 8 instead) or, in network play, removed on
// every peer through its network identity.
//
// Removal: whenever the object leaves the scene (not while quitting or while a level is
// loading), a copy of DeadReplacement is put where it was and posed like it, child by child
// of the same name, and pushed by the direction of the last hit.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/MessageName.h"
#include "engine/core/RemoteCall.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/characters/DamagePackage.h"
#include "game/core/SendPacer.h"

namespace gorrim {

class AudioSource;
class GameObject;
class NetworkView;
class Transform;

class DamageManager : public Component {
 public:
  // Sent to this object's components, no argument, once death has been decided.
  static constexpr MessageName kOnThisThingDead{"OnThisThingDead"};
  static constexpr RemoteCall kApplyDamageRpc{"applyDamage", RpcFrom::Host};
  static constexpr RemoteCall kUpdateDataRpc{"updateData", RpcFrom::Host, RpcDelivery::State()};
  static constexpr RemoteCall kInitializeDataRpc{"initializeData", RpcFrom::Host};

  int32_t HP = 100;
  int32_t HPmax = 100;
  // Template copied into the scene when the object is removed; none leaves nothing behind.
  Ref<GameObject> DeadReplacement;
  float DeadReplaceLifeTime = 180.0f;   // seconds, used when `time` is set
  bool isAlive = true;                  // goes false once, never back
  std::vector<AudioClipRef> SoundPain;  // one plays, at random, on every damage call
  Ref<AudioSource> Audiosource;         // found on this object; none plays no pain sound
  bool dieByLifeTime = false;           // set by characters that die of old age
  bool spectreThis = false;             // point the spectator camera at the dead replacement
  std::string Team;                     // hits from this team do nothing; empty is no team
  std::string ID;                       // player or character id
  std::string UserID;
  std::string UserName;
  std::string LastHitByID;         // attacker of the most recent damage call
  bool IsMine = false;             // recomputed every frame: owned by the local player
  Ref<NetworkView> networkViewer;  // found on this object; none in purely local objects
  bool ShowTextWhenDead = true;
  bool time = false;        // remove the dead replacement after DeadReplaceLifeTime
  bool PhysicsDie = false;  // offline: die as a loose rigid body on layer 8

  // Hurts by `damage` unless `team` is this object's Team (an empty team always hurts).
  // Authoritative peer only; the host forwards the hit to the other peers. Every peer plays
  // one pain clip whatever happened, also for same-team and zero damage.
  void ApplyDamage(int32_t damage, Vec3 direction, std::string attackerID, std::string team);
  // ApplyDamage with the package's Damage, Direction, ID and Team.
  void DirectDamage(const DamagePackage& pack);
  // The per-frame step: clamps, decides death, publishes hit points, refreshes IsMine.
  // Subclasses with their own per-frame update call it from there.
  void DamageUpdate();
  // Host with a network identity only: publishes HP as the starting hit points to every
  // peer and here. Does nothing elsewhere.
  void InitializeData();
  // Poses `destination` like `source`: world position and rotation, a velocity change of the
  // last hit's direction on a rigid body, then each child of `destination` with the child
  // of `source` of the same name. Children without a namesake keep their pose.
  void CopyTransformsRecurse(const Transform& source, GameObject& destination);
  // IsMine = the session's local player id equals ID (false without a session).
  void UpdateIsMine();

  // --- remote-call handlers (host to the other peers) ---
  void applyDamage(int32_t damage, Vec3 direction, std::string attackerID, std::string team);
  void updateData(std::string id, std::string team, int32_t hp);
  void initializeData(int32_t hp);

  int32_t armor() const { return Armor; }
  int32_t armorMax() const { return Armormax; }
  bool isInitialized() const { return initialized; }
  Vec3 hitDirection() const { return directionHit; }
  NetworkView* networkView() const { return networkViewer.get(); }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;
  // Host: a peer joined; the next frame publishes the hit points again, for it.
  void OnPlayerConnected(const int& peer);

 protected:
  // True offline and on the host: the peer that decides damage and death.
  bool IsAuthoritative() const;
  void FindServices();

 private:
  void OnDead();
  void LookAfterDead(GameObject& copy);
  void UpdateData();
  void PlayPainSound();
  void LeaveDeadReplacement();

  int32_t Armor = 0;
  int32_t Armormax = 100;
  bool initialized = false;
  Vec3 directionHit{0.0f};
  // "updateData" goes out when ID, Team or HP changed, and once a second as a refresh.
  SendPacer dataPacer_{0.0, SendPacer::kKeepAlive};
  std::string sentID_, sentTeam_;
  int32_t sentHP_ = 0;
  bool isQuitting = false;
};

}  // namespace gorrim
