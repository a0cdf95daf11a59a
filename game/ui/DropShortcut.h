#pragma once
// One slot of the shortcut bar, standing for shortcut index ShortcutIndex and keyboard key Key.
//   every frame   Key went down: UseItem()
//   UseItem()     with a record shown and a playing character, equips the record's item
//                 through the character's inventory (EquipItemByCollector); also bound to
//                 the slot's button
//   late update   shows the playing character's record holding ShortcutIndex
//                 (GetItemByShortCutIndex; none clears the slot)
//   drop          the dropped record (the slot of a dragged DragItem, else a dragged
//                 GUIItemCollector's) gives its former index to the record shown here
//                 (SwarpShortcut), takes ShortcutIndex and shows here at once. Only records of
//                 the playing character's own inventory are taken: a storage slot dropped
//                 here does nothing.
// The bar holds no state of its own: every late update re-reads which record holds each index.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/UiBehaviour.h"
#include "game/items/ItemCollector.h"

namespace gorrim {

class CharacterInventory;
class GUIItemCollector;

class DropShortcut : public UiBehaviour {
 public:
  int32_t ShortcutIndex = 0;
  KeyCode Key = KeyCode::None;

  void UseItem();
  // The record being dragged in a drop event, or null.
  static ItemCollectorPtr GetItemDrop(const PointerEventData& data);

  uint32_t HandledEvents() const override { return kUiDrop; }
  void OnDrop(PointerEventData& data) override;
  void OnCreate() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  static CharacterInventory* PlayingInventory();
  Ref<GUIItemCollector> guiItem;
};

}  // namespace gorrim
