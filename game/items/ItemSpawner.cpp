/*
 * Each update first drops vanished copies from the list, then either marks the spawner full or
 * checks the timer, so both the limit and the timing rest on what still exists.
 */
#include "game/items/ItemSpawner.h"

#include "engine/core/World.h"
#include "game/items/ItemData.h"
#include "game/items/SpawnPlacement.h"

namespace gorrim {

Vec3 ItemSpawner::DetectGround(Vec3 position) {
  // Offset is added only to a ground hit; with no ground found the point comes back unchanged.
  if (auto ground = spawn::GroundBelow(world(), position, &transform())) return *ground + Offset;
  return position;
}

void ItemSpawner::ObjectExistCheck() {
  ObjectsNumber = spawn::ForgetGone(itemList_);  // taken or destroyed copies count as gone
}

void ItemSpawner::Spawn() {
  ObjectExistCheck();
  if (ObjectsNumber >= ItemMax) return;
  World& w = world();
  if (!Item.empty()) {
    const Ref<ItemData>& pick = Item[static_cast<size_t>(w.random().Range(0, static_cast<int>(Item.size())))];
    if (pick) {
      const Vec3 at = DetectGround(transform().position() + spawn::RandomOffset(w.random(), transform().localScale()));
      itemList_.push_back(&w.Instantiate(pick->gameObject(), at, math::kIdentity));
      ObjectsNumber = static_cast<int32_t>(itemList_.size());
    }
  }
  // The timer restarts even when Item is empty or the chosen entry is null, so such a try also
  // waits a full interval.
  timeTemp_ = w.time();
}

void ItemSpawner::OnStart() {
  timeTemp_ = world().time();
  if (SpawnOnStart) Spawn();
}

void ItemSpawner::OnUpdate() {
  ObjectExistCheck();
  const float now = world().time();
  if (ObjectsNumber < ItemMax) {
    // Restarts the wait once the full spawner loses an item. With timeSpawn 120, a last spawn at
    // 100 and a pickup at 500, the next spawn comes after 620; without this it would come at once.
    if (full_) {
      timeTemp_ = now;
      full_ = false;
    }
    if (now > timeTemp_ + timeSpawn) {
      Spawn();
      timeTemp_ = now;
    }
  } else {
    full_ = true;
  }
}

}  // namespace gorrim
