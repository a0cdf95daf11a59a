#pragma once
// Creates characters near itself while a player is close: while an object tagged PlayerTag
// is nearer than its local scale in x (or always, without PlayerEnter), one character every
// TimeSpawn seconds, up to MaxObject alive at once, at a random whole-unit point of its area
// dropped onto the ground (a walking capsule standing on it). Offline here; on the host on every peer; a client creates none.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gorrim {

class EnemySpawner : public Component {
 public:
  static constexpr int kGroup = 0;

  std::vector<Ref<GameObject>> Objectman;  // templates
  float TimeSpawn = 3;
  int32_t MaxObject = 10;
  std::string PlayerTag = "Player";
  bool PlayerEnter = true;
  bool OnActive = false;  // recomputed every frame
  float myRadius = 0.5f;
  int32_t ObjectsNumber = 0;  // created characters still alive

  void OnStart() override;
  void OnUpdate() override;

 private:
  float timetemp_ = 0;
  int32_t indexSpawn_ = 0;
  std::vector<Ref<GameObject>> spawnList_;
};

}  // namespace gorrim
