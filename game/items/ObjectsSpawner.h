#pragma once
// Keeps up to ObjMax random objects inside its area like the item spawner, shared with the
// other peers: offline it creates them here, on the host on every peer (a client creates
// nothing; its copies come from the host). A spawn at the maximum leaves the clock alone,
// so a taken object is replaced on the first frame once timeSpawn has passed.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class ObjectsSpawner : public Component {
 public:
  static constexpr int kGroup = 2;

  bool SpawnOnStart = true;
  float timeSpawn = 120;
  std::vector<Ref<GameObject>> Obj;  // templates
  int32_t ObjMax = 3;
  Vec3 Offset{0.0f, 0.1f, 0.0f};
  bool PlaceOnGround = true;
  int32_t ObjectsNumber = 0;

  void Spawn();
  void ObjectExistCheck();
  Vec3 DetectGround(Vec3 position);

  void OnStart() override;
  void OnUpdate() override;

 private:
  float timeTemp_ = 0;
  std::vector<Ref<GameObject>> itemList_;
};

}  // namespace gorrim
