#pragma once
// A held firearm. The inventory restores its clip from the slot's tag when it is equipped.
#include <cstdint>

#include "game/items/FPSItemEquipment.h"

namespace gorrim {

class FPSWeaponEquipment : public FPSItemEquipment {
 public:
  int32_t Ammo = 30;     // rounds in the clip
  int32_t AmmoMax = 30;  // clip capacity
};

}  // namespace gorrim
