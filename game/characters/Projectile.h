#pragma once
// Something fired that lives `Duration` seconds and then turns into its `Spawn` (usually an
// Explosion) where it was removed.
//
// The peer that owns the projectile's network identity (or the only peer offline) removes
// it when its time is up, and in network play sends its pose every frame ("PositionUpdate")
// so the other copies follow; their copies go when the network layer removes them. Every
// peer leaves the spawn for its own copy, carrying the projectile's owner, unless the
// projectile went with a level load, at quit or with the whole world.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RemoteCall.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "game/characters/DamageBase.h"

namespace gorrim {

class NetworkView;

class Projectile : public DamageBase {
 public:
  static constexpr RemoteCall kPositionUpdateRpc{"PositionUpdate", RpcFrom::Authority, RpcDelivery::State()};

  float Duration = 3.0f;  // seconds
  Ref<GameObject> Spawn;  // template left behind; may be absent

  // "PositionUpdate" from the owner: jump to its pose and take its owner id.
  void PositionUpdate(Vec3 position, Quat rotation, std::string id);
  // Removes the projectile: locally offline, on every peer in network play.
  void OnDead();

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void OnApplicationQuit() override { isQuitting = true; }

 private:
  bool Owning() const;
  float timeTemp = 0;
  Ref<NetworkView> networkViewer;
  bool isQuitting = false;
  bool dead_ = false;  // removal requested (it completes at the end of the frame)
};

}  // namespace gorrim
