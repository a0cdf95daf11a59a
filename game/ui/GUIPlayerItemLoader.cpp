/*
 * Re-resolves the playing character's inventory on every update and hands it to the inherited
 * loader; each link in the chain may be null, and then the inventory shown last stays.
 */
#include "game/ui/GUIPlayerItemLoader.h"

#include "game/characters/CharacterSystem.h"
#include "game/core/Fendrel.h"
#include "game/items/CharacterInventory.h"
#include "game/net/PlayerManager.h"

namespace gorrim {

void GUIPlayerItemLoader::OnUpdate() {
  PlayerManager* players = Fendrel::playerManager().get();
  CharacterSystem* character = players ? players->playingCharacter.get() : nullptr;
  CharacterInventory* inventory = CharacterInventory::Of(character);
  if (!inventory) return;
  currentInventory = inventory;
  UpdateFunction();
}

}  // namespace gorrim
