/*
 * Times a projectile, shares its pose and leaves its spawn behind. OnStart records the time and
 * the network view; after that the owning peer alone acts in OnUpdate, ending the projectile when
 * its time is up and otherwise sending its pose. Removal leads to OnDestroy, where each peer
 * decides for its own copy whether to create the spawn.
 */
#include "game/characters/Projectile.h"

#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/characters/LevelLoading.h"

namespace gorrim {

namespace {
bool NetworkRunning(World& world) {
  const Network* net = world.findSystem<Network>();
  return net && !net->isOffline();
}
}  // namespace

void Projectile::OnCreate() { LevelLoading::Watch(world()); }

void Projectile::OnStart() {
  networkViewer = gameObject().GetComponent<NetworkView>();
  timeTemp = world().time();
}

bool Projectile::Owning() const {
  // A projectile without a network identity exists on this peer only, so this peer decides.
  if (!NetworkRunning(world())) return true;
  const NetworkView* view = networkViewer.get();
  return !view || view->isMine();
}

void Projectile::OnUpdate() {
  if (!Owning()) return;
  // With a Duration of 3 and a start at 10 s, the first update at or after 13 s ends it.
  if (world().time() >= timeTemp + Duration) OnDead();
  // Testing dead_ after OnDead keeps a pose from being sent for an object whose removal was
  // requested a moment ago.
  if (NetworkView* view = networkViewer.get(); view && NetworkRunning(world()) && !dead_)
    view->RPC(kPositionUpdateRpc, RpcTarget::Others, transform().position(), transform().rotation(), OwnerID);
}

void Projectile::PositionUpdate(Vec3 position, Quat rotation, std::string id) {
  OwnerID = std::move(id);
  transform().SetPositionAndRotation(position, rotation);
}

void Projectile::OnDead() {
  // The object lives on until the end of the frame, so a repeated call must not request removal
  // again.
  if (dead_) return;
  dead_ = true;
  NetworkView* view = networkViewer.get();
  Network* net = world().findSystem<Network>();
  if (view && net && !net->isOffline()) {
    net->Destroy(gameObject());
    net->RemoveRPCs(*view);
    return;
  }
  world().Destroy(&gameObject());
}

void Projectile::OnDestroy() {
  // Objects freed with the whole world were never removed on purpose: they leave nothing.
  if (!gameObject().destroyPending()) return;
  if (isQuitting || world().isQuitting() || LevelLoading::InProgress(world())) return;
  const GameObject* spawn = Spawn.get();
  if (!spawn) return;
  GameObject& copy = world().Instantiate(*spawn, transform().position(), transform().rotation());
  // A spawn that deals damage takes over owner and team, so its hits count as the shooter's.
  if (DamageBase* damage = copy.GetComponent<DamageBase>()) {
    damage->OwnerID = OwnerID;
    damage->OwnerTeam = OwnerTeam;
  }
}

}  // namespace gorrim
