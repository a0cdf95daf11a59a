/*
 * Ties one shortcut slot to the playing character's inventory, turning key presses and drops into
 * calls on it. The inventory is looked up afresh on each use, so a change of playing character
 * needs no rebinding. A drop writes the index into the record itself, and the late update finds
 * the record again by that index.
 */
#include "game/ui/DropShortcut.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/characters/CharacterSystem.h"
#include "game/core/Fendrel.h"
#include "game/items/CharacterInventory.h"
#include "game/net/PlayerManager.h"
#include "game/ui/DragItem.h"
#include "game/ui/GUIItemCollector.h"

namespace gorrim {

void DropShortcut::OnCreate() { guiItem = gameObject().GetComponent<GUIItemCollector>(); }

CharacterInventory* DropShortcut::PlayingInventory() {
  PlayerManager* players = Fendrel::playerManager().get();
  CharacterSystem* character = players ? players->playingCharacter.get() : nullptr;
  return CharacterInventory::Of(character);
}

void DropShortcut::OnUpdate() {
  if (Key != KeyCode::None && input::GetKeyDown(Key)) UseItem();
}

void DropShortcut::UseItem() {
  GUIItemCollector* slot = guiItem.get();
  if (!slot || !slot->Item) return;
  if (CharacterInventory* inventory = PlayingInventory()) inventory->EquipItemByCollector(slot->Item);
}

void DropShortcut::OnLateUpdate() {
  CharacterInventory* inventory = PlayingInventory();
  GUIItemCollector* slot = guiItem.get();
  // Without a playing character the slot keeps the record it last showed.
  if (!inventory || !slot) return;
  slot->currentInventory = inventory;
  slot->SetItemCollector(inventory->GetItemByShortCutIndex(ShortcutIndex));
}

ItemCollectorPtr DropShortcut::GetItemDrop(const PointerEventData& data) {
  GameObject* dragged = data.pointerDrag.get();
  if (!dragged) return nullptr;
  // A DragItem settles the answer even when its slot is missing or empty; the object's own
  // GUIItemCollector is tried only when there is no DragItem.
  if (const DragItem* drag = dragged->GetComponent<DragItem>()) {
    const GUIItemCollector* source = drag->GUIItem.get();
    return source ? source->Item : nullptr;
  }
  if (const GUIItemCollector* source = dragged->GetComponent<GUIItemCollector>()) return source->Item;
  return nullptr;
}

void DropShortcut::OnDrop(PointerEventData& data) {
  CharacterInventory* inventory = PlayingInventory();
  GUIItemCollector* slot = guiItem.get();
  if (!inventory || !slot) return;
  ItemCollectorPtr dropped = GetItemDrop(data);
  if (!dropped) return;
  const auto& items = inventory->Items;
  if (std::find(items.begin(), items.end(), dropped) == items.end()) return;
  // This has to come before the assignment below, which overwrites the index being handed over:
  // dropping a record with index 5 on slot 2 leaves the shown record with 5 and the dropped one
  // with 2.
  CharacterInventory::SwarpShortcut(dropped.get(), slot->Item.get());
  dropped->Shortcut = ShortcutIndex;
  ++inventory->UpdateCount;  // shortcuts are part of what the save and the grids show
  slot->SetItemCollector(dropped);
}

}  // namespace gorrim
