/*
 * Carries out a drop of one inventory slot on another by choosing who may change the lists. A
 * target with a record leads to an exchange and an empty one to a move, handled in
 * DropOnEmptySlot. In both, a pair of one storage box and one bag goes through the box's
 * TradeStock first; what is left depends on whether the game is networked and whether the local
 * character owns the inventory.
 */
#include "game/ui/DropSwapItem.h"

#include "engine/core/GameObject.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/characters/CharacterSystem.h"
#include "game/items/CharacterInventory.h"
#include "game/items/ItemStocker.h"
#include "game/ui/GUIItemCollector.h"

namespace gorrim {

namespace {

// An inventory without a character, or a character without a network view, counts as not owned, so
// a storage box with no character takes the synced paths.
bool OwnedByLocalCharacter(const CharacterInventory& inventory) {
  const CharacterSystem* c = inventory.character.get();
  const NetworkView* view = c ? c->networkView() : nullptr;
  return view && view->hasAuthority();
}

// The position of `record` in `inventory`'s list, or -1.
int32_t PositionIn(const CharacterInventory& inventory, const ItemCollector* record) {
  // Compares addresses, so a different record with equal contents does not match.
  for (size_t i = 0; i < inventory.Items.size(); ++i)
    if (inventory.Items[i].get() == record) return static_cast<int32_t>(i);
  return -1;
}

// Type is a std::string, so these comparisons are by text and not by pointer.
bool AcceptsDrop(const GUIItemCollector& target, const GUIItemCollector& source) {
  return (target.Type == GUIItemCollector::kStock || target.Type == GUIItemCollector::kInventory) &&
         source.Type != GUIItemCollector::kShop;
}

}  // namespace

void DropSwapItem::OnCreate() {
  if (!GUIItem) GUIItem = gameObject().GetComponent<GUIItemCollector>();
}

GUIItemCollector* DropSwapItem::GetDropSprite(const PointerEventData& data) {
  GameObject* dragged = data.pointerDrag.get();
  return dragged ? dragged->GetComponent<GUIItemCollector>() : nullptr;
}

void DropSwapItem::OnDrop(PointerEventData& data) {
  GUIItemCollector* target = GUIItem.get();
  GUIItemCollector* source = GetDropSprite(data);
  // Split off first because everything below reads target->Item.
  if (target && !target->Item && source && source->Item) return DropOnEmptySlot(*target, *source);
  if (!target || !target->Item || !source || !source->Item) return;
  CharacterInventory* targetInventory = target->currentInventory.get();
  if (!targetInventory) return;
  ItemCollector copy;
  // Taken before either record is replaced: the second put must deliver what the target held
  // before the first put changed it.
  CharacterInventory::CopyCollector(&copy, target->Item.get());
  if (target->Type != GUIItemCollector::kStock && target->Type != GUIItemCollector::kInventory) return;
  if (source->Type == GUIItemCollector::kShop) return;

  CharacterInventory* sourceInventory = source->currentInventory.get();
  // Between a storage box and a bag the box trades: the host (or the offline game) carries it
  // out, so a client's box and bag never drift from the host's.
  if (sourceInventory && sourceInventory != targetInventory) {
    ItemStocker* fromBox = sourceInventory->gameObject().GetComponent<ItemStocker>();
    ItemStocker* toBox = targetInventory->gameObject().GetComponent<ItemStocker>();
    // Both calls pass the other inventory, then the box's index, then the bag's. Dragging box
    // record 4 onto bag record 1 gives (bag, 4, 1), and dragging bag record 1 onto box record 4
    // gives the same. Two boxes or two bags fall through to the code below.
    if (fromBox && !toBox)
      return fromBox->TradeStock(targetInventory, source->Item->InventoryIndex, target->Item->InventoryIndex);
    if (toBox && !fromBox) return toBox->TradeStock(sourceInventory, target->Item->InventoryIndex, source->Item->InventoryIndex);
  }
  if (net::isServer() || net::isClient()) {
    const int32_t targetIndex = target->Item->InventoryIndex;
    const int32_t sourceIndex = source->Item->InventoryIndex;
    if (sourceInventory != targetInventory) {
      if (!sourceInventory) return;
      // The owned side gets the plain put and the other side the synced one, with each record
      // going to the other's index.
      if (OwnedByLocalCharacter(*targetInventory)) {
        targetInventory->PutCollector(source->Item.get(), targetIndex);
        sourceInventory->PutCollectorSync(&copy, sourceIndex);
      } else {
        targetInventory->PutCollectorSync(source->Item.get(), targetIndex);
        sourceInventory->PutCollector(&copy, sourceIndex);
      }
      return;
    }
    // An inventory the local character owns skips this block and reaches the direct exchange
    // below, as an offline game does.
    if (!OwnedByLocalCharacter(*targetInventory)) {
      targetInventory->PutCollectorSync(source->Item.get(), targetIndex);
      targetInventory->PutCollectorSync(&copy, sourceIndex);
      return;
    }
  }
  CharacterInventory::SwarpCollector(target->Item.get(), source->Item.get());
}

void DropSwapItem::DropOnEmptySlot(GUIItemCollector& target, GUIItemCollector& source) {
  CharacterInventory* to = target.currentInventory.get();
  CharacterInventory* from = source.currentInventory.get();
  if (!to || !from || !AcceptsDrop(target, source)) return;
  // The record's place now, not its InventoryIndex: that is refreshed once a frame, and a
  // grid rebuilt in this frame may show a list that changed since.
  const int32_t position = PositionIn(*from, source.Item.get());
  // The record has left the list since the slot was filled, so there is nothing to move.
  if (position < 0) return;
  const bool networked = net::isServer() || net::isClient();
  // Moving to the end is enough, since the grid draws its empty slots after the records.
  if (from == to) {
    // A box's order belongs to the host; a client's drag inside it changes nothing.
    if (!networked || net::isServer() || OwnedByLocalCharacter(*from)) from->MoveCollectorToEnd(position);
    return;
  }
  ItemStocker* fromBox = from->gameObject().GetComponent<ItemStocker>();
  ItemStocker* toBox = to->gameObject().GetComponent<ItemStocker>();
  // The box's side comes first here too, with kEmptySlot for the side without a record: bag
  // position 3 dropped on a box's free place sends (kEmptySlot, 3), and box position 3 dropped on
  // a bag's free place sends (3, kEmptySlot).
  if (toBox && !fromBox) return toBox->TradeStock(from, ItemStocker::kEmptySlot, position);
  if (fromBox && !toBox) return fromBox->TradeStock(to, position, ItemStocker::kEmptySlot);
  // Reached by two boxes or two bags; in a network game such a drop changes nothing.
  if (!networked) from->MoveCollector(position, *to);
}

}  // namespace gorrim
