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

bool OwnedByLocalCharacter(const CharacterInventory& inventory) {
  const CharacterSystem* c = inventory.character.get();
  const NetworkView* view = c ? c->networkView() : nullptr;
  return view && view->hasAuthority();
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
  if (!target || !target->Item || !source || !source->Item) return;
  CharacterInventory* targetInventory = target->currentInventory.get();
  if (!targetInventory) return;
  ItemCollector copy;
  CharacterInventory::CopyCollector(&copy, target->Item.get());
  if (target->Type != GUIItemCollector::kStock && target->Type != GUIItemCollector::kInventory) return;
  if (source->Type == GUIItemCollector::kShop) return;

  CharacterInventory* sourceInventory = source->currentInventory.get();
  // Between a storage box and a bag the box trades: the host (or the offline game) carries it
  // out, so a client's box and bag never drift from the host's.
  if (sourceInventory && sourceInventory != targetInventory) {
    ItemStocker* fromBox = sourceInventory->gameObject().GetComponent<ItemStocker>();
    ItemStocker* toBox = targetInventory->gameObject().GetComponent<ItemStocker>();
    if (fromBox && !toBox) return fromBox->TradeStock(targetInventory, source->Item->InventoryIndex, target->Item->InventoryIndex);
    if (toBox && !fromBox) return toBox->TradeStock(sourceInventory, target->Item->InventoryIndex, source->Item->InventoryIndex);
  }
  if (net::isServer() || net::isClient()) {
    const int32_t targetIndex = target->Item->InventoryIndex;
    const int32_t sourceIndex = source->Item->InventoryIndex;
    if (sourceInventory != targetInventory) {
      if (!sourceInventory) return;
      if (OwnedByLocalCharacter(*targetInventory)) {
        targetInventory->PutCollector(source->Item.get(), targetIndex);
        sourceInventory->PutCollectorSync(&copy, sourceIndex);
      } else {
        targetInventory->PutCollectorSync(source->Item.get(), targetIndex);
        sourceInventory->PutCollector(&copy, sourceIndex);
      }
      return;
    }
    if (!OwnedByLocalCharacter(*targetInventory)) {
      targetInventory->PutCollectorSync(source->Item.get(), targetIndex);
      targetInventory->PutCollectorSync(&copy, sourceIndex);
      return;
    }
  }
  CharacterInventory::SwarpCollector(target->Item.get(), source->Item.get());
}

}  // namespace gorrim
