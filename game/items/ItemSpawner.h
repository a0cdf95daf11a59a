#pragma once
// Keeps up to ItemMax random items lying inside its area (its local scale in x and z, in
// whole units around its position), dropped onto the ground: one at start, and the next
// timeSpawn seconds after the last spawn, or after an item was taken from a full spawner.
// The items are local to each peer.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class ItemData;

class ItemSpawner : public Component {
 public:
  bool SpawnOnStart = true;
  float timeSpawn = 120;
  std::vector<Ref<ItemData>> Item;
  int32_t ItemMax = 3;
  Vec3 Offset{0.0f, 0.1f, 0.0f};
  int32_t ObjectsNumber = 0;  // created items that still exist

  void Spawn();
  void ObjectExistCheck();
  Vec3 DetectGround(Vec3 position);

  void OnStart() override;
  void OnUpdate() override;

 private:
  float timeTemp_ = 0;
  std::vector<Ref<GameObject>> itemList_;
  bool full_ = false;
};

}  // namespace gorrim
