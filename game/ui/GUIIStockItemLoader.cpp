/*
 * Points the grid at another inventory; both fields are set before the rebuild, which stamps them
 * on every new slot.
 */
#include "game/ui/GUIIStockItemLoader.h"

#include "game/items/CharacterInventory.h"

namespace gorrim {

void GUIIStockItemLoader::OpenInventory(CharacterInventory* inventory, const std::string& type) {
  Type = type;
  currentInventory = inventory;
  UpdateGUIInventory();
}

}  // namespace gorrim
