/*
 * Spawns the Backpack template where the character stands and fills it with a copy of each slot
 * whose item the catalog can clone. A server or client spawns it through the network, otherwise
 * the world does. Without a character, inventory or template the result is null.
 */
#include "game/items/CharacterItemDroper.h"

#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "game/characters/CharacterSystem.h"
#include "game/core/Fendrel.h"
#include "game/items/CharacterInventory.h"
#include "game/items/ItemBackpack.h"
#include "game/items/ItemManager.h"

namespace gorrim {

void CharacterItemDroper::OnStart() { character = gameObject().GetComponent<CharacterSystem>(); }

GameObject* CharacterItemDroper::DropItem() {
  CharacterSystem* c = character.get();
  // Looks the character up again if OnStart has not run yet or the reference is gone.
  if (!c) c = character = gameObject().GetComponent<CharacterSystem>();
  CharacterInventory* inv = CharacterInventory::Of(c);
  if (!c || !inv || !Backpack) return nullptr;
  World& w = world();
  const Vec3 at = c->transform().position();
  Network* net = w.findSystem<Network>();
  GameObject* pack = nullptr;
  if (net && (net->isServer() || net->isClient())) pack = net->Instantiate(*Backpack, at, math::kIdentity, kBackpackGroup);
  else pack = &w.Instantiate(*Backpack, at, math::kIdentity);
  ItemBackpack* backpack = pack ? pack->GetComponent<ItemBackpack>() : nullptr;
  // A template without an ItemBackpack is still left behind, just unfilled.
  if (!backpack) return pack;
  ItemManager* catalog = Fendrel::itemManager().get();
  for (const ItemCollectorPtr& slot : inv->Items) {
    if (!slot || !catalog) continue;
    ItemData* tmpl = catalog->CloneItemData(slot->Item.get());
    if (!tmpl) continue;
    ItemCollector copy;
    copy.Item = tmpl;
    copy.Index = catalog->GetItemIndexByItemData(tmpl);
    copy.Num = slot->Num;
    // Carries the ammunition stored with a weapon.
    copy.NumTag = slot->NumTag;
    copy.Active = true;
    backpack->AddItem(copy);
  }
  return pack;
}

}  // namespace gorrim
