#pragma once
// An attachment point on a character model. The inventory hangs equipment models on it as
// child objects and records which catalog item hangs there.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/items/EquipType.h"

namespace gorrim {

class ItemSticker : public Component {
 public:
  EquipType equipType = EquipType::None;  // kind of equipment this point takes
  bool Primary = false;                   // preferred among points of the same kind
  int32_t ItemIndex = -1;                 // catalog index of the attached item; -1 empty
  Vec3 RotationOffset{0.0f};              // Euler degrees added to the point's own angles
};

}  // namespace gorrim
