#pragma once
// The item action menu: opened on an inventory slot by a click (TooltipTrigger), with the
// buttons "Use" (hold the item), "Unequip" and "Delete" (drop the whole stack at the
// player's feet), acting on the playing character's inventory.
//
// It stays open until a press and release anywhere outside its own buttons, one of its
// buttons, or the cursor being captured: every late step, while pointer button 0 or 1 (or a
// finger) is held it notes the press; once a noted press ends (or the cursor is locked) it
// hides unless the press was on one of its buttons. Showing forgets any earlier press, so
// the click that opened it does not close it.
#include "engine/core/Ref.h"
#include "game/ui/TooltipInstance.h"

namespace gorrim {

class TooltipUsing : public TooltipInstance {
 public:
  // The live menu of the current world (see TooltipDetails::Instance).
  static TooltipUsing* Instance();

  void ShowTooltip(const ItemCollectorPtr& itemCol, Vec2 pos) override;
  void ShowTooltip(const ItemCollectorPtr& itemCol, Vec2 pos, const std::string& type) override;

  // Equips the record's item; hides only when there is a playing character and a record.
  void Use();
  // Takes the record's item out of the equipment; hides in any case.
  void Unequip();
  // Drops the record's whole count; hides in any case.
  void Delete();

  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  class CharacterInventory* PlayerInventory() const;
  static bool PointerHeld();

  bool interactive_ = false;  // one of the menu's own buttons was used
  bool onpress_ = false;      // a pointer button is being held
};

}  // namespace gorrim
