#pragma once
// On a character: when it dies it leaves a backpack (a copy of the Backpack template at its
// feet, on every peer in network play) holding copies of every slot it carried. The
// character's own inventory is not changed.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gorrim {

class CharacterSystem;

class CharacterItemDroper : public Component {
 public:
  static constexpr int kBackpackGroup = 2;

  Ref<GameObject> Backpack;  // template with an ItemBackpack
  Ref<CharacterSystem> character;

  // Called by the character's death handler; returns the backpack left, or null.
  GameObject* DropItem();
  // "OnThisThingDead" (decided on the authoritative peer): leaves the backpack.
  void OnThisThingDead() { DropItem(); }

  void OnStart() override;
};

}  // namespace gorrim
