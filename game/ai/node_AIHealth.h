#pragma once
// The agent's own health. "Damage" (float) lowers HP; at HP <= 0 the agent object is
// destroyed (at the end of the frame) after spawnOnDeath is copied at its place. A hurt
// agent that is not chasing starts a chase, seeing the player or not.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MessageName.h"
#include "engine/core/Name.h"
#include "engine/core/Ref.h"

namespace gorrim {

class node_AIMovement;

inline constexpr MessageName kDamage{"Damage"};

class node_AIHealth : public Component {
 public:
  float HP = 8;
  Ref<GameObject> spawnOnDeath;  // a template, optional
  node_AIMovement* aim = nullptr;

  void Damage(float damage);

  void OnStart() override;
};

}  // namespace gorrim
