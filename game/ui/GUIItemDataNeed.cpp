/*
 * Replaces the base update, so it calls ShowItem and enables the count itself before writing the
 * text.
 */
#include "game/ui/GUIItemDataNeed.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/items/CharacterInventory.h"

namespace gorrim {

void GUIItemDataNeed::OnUpdate() {
  if (!Item) return;
  ShowItem();
  Text* num = Num.get();
  if (!num) return;
  num->SetEnabled(true);
  CharacterInventory* inventory = Inventory.get();
  // Without an inventory the count keeps its previous text and colour.
  if (!inventory) return;
  // With Need 3 the text is "X 3 Ready" or "X 3".
  if (inventory->CheckItem(Item.get(), Need)) {
    num->text = fmt::format("X {} Ready", Need);
    num->color = Ready;
  } else {
    num->text = fmt::format("X {}", Need);
    num->color = NotReady;
  }
}

}  // namespace gorrim
