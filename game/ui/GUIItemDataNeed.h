#pragma once
// An item display for a requirement (crafting): besides the picture and name, the count
// text reads "X <Need> Ready" in the Ready colour while Inventory holds at least Need of the
// item (CheckItem), and "X <Need>" in the NotReady colour otherwise.
#include <cstdint>

#include "engine/math/Math.h"
#include "game/ui/GUIItemData.h"

namespace gorrim {

class CharacterInventory;

class GUIItemDataNeed : public GUIItemData {
 public:
  Color Ready{0, 1, 0, 1};
  Color NotReady{1, 0, 0, 1};
  Ref<CharacterInventory> Inventory;
  int32_t Need = 0;

  void OnUpdate() override;
};

}  // namespace gorrim
