#pragma once
// A held item that sets an object down in the world. The catalog reads `Item`, the object
// template to place, to stamp identifiers and to place objects by identifier.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/items/FPSItemEquipment.h"

namespace gorrim {

class FPSItemPlacing : public FPSItemEquipment {
 public:
  Ref<GameObject> Item;  // template of the object to place; may be absent
};

}  // namespace gorrim
