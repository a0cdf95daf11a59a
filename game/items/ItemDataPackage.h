#pragma once
// Starter-item entry of an inventory: an item template and how many units a new character gets.
#include <cstdint>

#include "engine/core/Field.h"
#include "engine/core/Ref.h"

namespace gorrim {

class ItemData;

struct ItemDataPackage {
  Ref<ItemData> item;
  int32_t Num = 1;

  static void Describe(RecordFields<ItemDataPackage>& f);
};

}  // namespace gorrim
