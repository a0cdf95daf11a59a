#pragma once
// Base of third-person equipment models (what hangs on an attachment point). Equipment
// classes override Action, which the character's attacks trigger.
#include "engine/core/Component.h"
#include "game/items/EquipType.h"

namespace gorrim {

class ItemEquipment : public Component {
 public:
  EquipType itemType = EquipType::None;

  // Does nothing here.
  virtual void Action() {}
};

}  // namespace gorrim
