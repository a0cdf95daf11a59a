#pragma once
// What a character asks of the bag it carries: to show the third-person weapon's action and to
// drive the item held in the first-person view. The character inventory (game/items) is the one
// kind of it; a character finds it on its own object (CharacterSystem::inventory) without
// depending on the items library, whose code reaches the whole inventory through
// CharacterInventory::Of.
#include "engine/core/Component.h"

namespace gorrim {

class CharacterGear : public Component {
 public:
  // The equipped third-person item plays its action (a remote copy's shot or swing).
  virtual void EquipmentOnAction() = 0;
  // Primary control held: the held item fires; released: it stops. Secondary pressed this
  // frame: its second action, else that one ends. Nothing without a held item.
  virtual void DriveHeldItem(bool primaryHeld, bool secondaryPressed) = 0;
  virtual void ReloadHeldItem() = 0;
};

}  // namespace gorrim
