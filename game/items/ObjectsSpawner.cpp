/*
 * Drops vanished copies from its list each frame and, once the interval has passed, tries a single
 * spawn. ObjectsNumber mirrors the list's size and is refreshed before the maximum is tested.
 */
#include "game/items/ObjectsSpawner.h"

#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "game/items/SpawnPlacement.h"

namespace gorrim {

Vec3 ObjectsSpawner::DetectGround(Vec3 position) {
  if (!PlaceOnGround) return position;
  if (auto ground = spawn::GroundBelow(world(), position, &transform())) return *ground + Offset;
  return position;
}

void ObjectsSpawner::ObjectExistCheck() {
  ObjectsNumber = spawn::ForgetGone(itemList_);  // taken or destroyed copies count as gone
}

void ObjectsSpawner::Spawn() {
  ObjectExistCheck();
  if (ObjectsNumber >= ObjMax) return;
  World& w = world();
  Network* net = w.findSystem<Network>();
  const bool networked = net && (net->isServer() || net->isClient());
  // A client skips creation but still restarts its clock below, so it retries once per interval
  // and not every frame.
  if (!Obj.empty() && !(net && net->isClient())) {
    const Ref<GameObject>& pick = Obj[static_cast<size_t>(w.random().Range(0, static_cast<int>(Obj.size())))];
    if (pick) {
      const Vec3 at = DetectGround(transform().position() + spawn::RandomOffset(w.random(), transform().localScale()));
      GameObject* made =
          networked ? net->Instantiate(*pick, at, math::kIdentity, kGroup) : &w.Instantiate(*pick, at, math::kIdentity);
      if (made) itemList_.push_back(made);
      ObjectsNumber = static_cast<int32_t>(itemList_.size());
    }
  }
  // Also reached when the picked template was empty or nothing was made, so a failed attempt waits
  // a full timeSpawn again.
  timeTemp_ = w.time();
}

void ObjectsSpawner::OnStart() {
  timeTemp_ = world().time();
  if (SpawnOnStart) Spawn();
}

void ObjectsSpawner::OnUpdate() {
  ObjectExistCheck();
  if (world().time() > timeTemp_ + timeSpawn) Spawn();
}

}  // namespace gorrim
