#pragma once
// An item requirement (an item and a count), for requirement lists configured on content.
#include <cstdint>

#include "engine/core/Field.h"
#include "engine/core/Ref.h"

namespace gorrim {

class ItemData;

struct ItemNeeded {
  Ref<ItemData> Item;
  int32_t Num = 0;

  static void Describe(RecordFields<ItemNeeded>& f);
};

}  // namespace gorrim
