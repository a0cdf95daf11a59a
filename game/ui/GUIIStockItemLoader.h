#pragma once
// The second inventory grid (the HUD panel "InventoryTrade": storage boxes, shops). The HUD
// opens it on demand with OpenInventory; from then on it rebuilds whenever that inventory's
// change count moves.
#include <string>

#include "game/ui/GUIItemLoader.h"

namespace gorrim {

class GUIIStockItemLoader : public GUIItemLoader {
 public:
  // Shows `inventory` as slots of `type` and rebuilds now. The count last shown is left as
  // it was, so the next frame rebuilds once more when it differs.
  void OpenInventory(CharacterInventory* inventory, const std::string& type);
};

}  // namespace gorrim
