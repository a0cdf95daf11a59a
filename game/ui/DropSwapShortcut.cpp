/*
 * Exchanges the shortcut indexes of two shown records when one slot is dropped on the other. Both
 * slots must hold a record, so an empty slot never takes over an index here: records with indexes
 * 1 and 4 end up with 4 and 1.
 */
#include "game/ui/DropSwapShortcut.h"

#include "engine/core/GameObject.h"
#include "game/characters/CharacterSystem.h"
#include "game/core/Fendrel.h"
#include "game/items/CharacterInventory.h"
#include "game/net/PlayerManager.h"
#include "game/ui/GUIItemCollector.h"

namespace gorrim {

void DropSwapShortcut::OnCreate() { guiItem = gameObject().GetComponent<GUIItemCollector>(); }

GUIItemCollector* DropSwapShortcut::GetDropSprite(const PointerEventData& data) {
  GameObject* dragged = data.pointerDrag.get();
  return dragged ? dragged->GetComponent<GUIItemCollector>() : nullptr;
}

void DropSwapShortcut::OnDrop(PointerEventData& data) {
  PlayerManager* players = Fendrel::playerManager().get();
  CharacterSystem* character = players ? players->playingCharacter.get() : nullptr;
  CharacterInventory* inventory = CharacterInventory::Of(character);
  GUIItemCollector* own = guiItem.get();
  GUIItemCollector* dragged = GetDropSprite(data);
  if (!inventory || !own || !dragged) return;
  if (!own->Item || !dragged->Item) return;
  CharacterInventory::SwarpShortcut(own->Item.get(), dragged->Item.get());
  // The exchange leaves the list itself as it was, so only this count tells the grids, which
  // compare it every frame, that they must rebuild.
  ++inventory->UpdateCount;
}

}  // namespace gorrim
