/*
 * Describes the storage and spawning components to the global type registry, binding names to
 * their fields, methods, messages and remote calls. The storage box and the backpack take part in
 * remote calls, the dropper and the treasure box react to a death message, and the spawners expose
 * only fields.
 */
#include "game/characters/FPSRayActive.h"
#include "game/items/StorageTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/DamageManager.h"
#include "game/items/CharacterItemDroper.h"
#include "game/items/EnemySpawner.h"
#include "game/items/ItemBackpack.h"
#include "game/items/ItemNames.h"
#include "game/items/ItemSpawner.h"
#include "game/items/ItemStocker.h"
#include "game/items/ObjectsSpawner.h"
#include "game/items/TreasureBox.h"

namespace gorrim {

void RegisterStorageTypes() {
  auto& r = TypeRegistry::Global();
  // The bases named in this function (ObjectTrigger, ItemData, DamageManager) are not registered
  // by it, hence the need for the item and character types first. Of the four remote calls
  // registered here, tradeStock alone is paired with a second function, CheckTradeStock.
  r.Register<ItemStocker, ObjectTrigger>("ItemStocker")
      .Field("StockID", &ItemStocker::StockID)
      .Method<&ItemStocker::OpenStock>("OpenStock")
      // A client asks for the contents; the host answers that sender only.
      .Rpc<&ItemStocker::getSyncStock>(ItemStocker::kGetSyncStockRpc)
      .Rpc<&ItemStocker::getStockData>(ItemStocker::kGetStockDataRpc)
      .Rpc<&ItemStocker::tradeStock, &ItemStocker::CheckTradeStock>(ItemStocker::kTradeStockRpc);
  // The message name is the constant held by FPSRayActive, so renaming it there changes this
  // binding as well.
  r.Register<ItemBackpack, ItemData>("ItemBackpack")
      .Message<&ItemBackpack::Pickup>(FPSRayActive::kPickup)
      .Rpc<&ItemBackpack::GetItem>(ItemBackpack::kGetItemRpc);
  r.Register<CharacterItemDroper>("CharacterItemDroper")
      .Field("Backpack", &CharacterItemDroper::Backpack)
      .Message<&CharacterItemDroper::OnThisThingDead>(DamageManager::kOnThisThingDead);
  // Bound to the same message name as CharacterItemDroper, so one death message can trigger either
  // component.
  r.Register<TreasureBox, DamageManager>("TreasureBox")
      .Field("Item", &TreasureBox::Item)
      .Field("Offset", &TreasureBox::Offset)
      .Message<&TreasureBox::OnThisThingDead>(DamageManager::kOnThisThingDead);
  r.Register<ItemSpawner>("ItemSpawner")
      .Field("SpawnOnStart", &ItemSpawner::SpawnOnStart)
      .Field("timeSpawn", &ItemSpawner::timeSpawn)
      .Field("Item", &ItemSpawner::Item)
      .Field("ItemMax", &ItemSpawner::ItemMax)
      .Field("Offset", &ItemSpawner::Offset);
  // ObjectsNumber is public but left out: it is recomputed from the list of live copies before
  // each spawn, so a configured value would be overwritten.
  r.Register<ObjectsSpawner>("ObjectsSpawner")
      .Field("SpawnOnStart", &ObjectsSpawner::SpawnOnStart)
      .Field("timeSpawn", &ObjectsSpawner::timeSpawn)
      .Field("Obj", &ObjectsSpawner::Obj)
      .Field("ObjMax", &ObjectsSpawner::ObjMax)
      .Field("Offset", &ObjectsSpawner::Offset)
      .Field("PlaceOnGround", &ObjectsSpawner::PlaceOnGround);
  r.Register<EnemySpawner>("EnemySpawner")
      .Field("Objectman", &EnemySpawner::Objectman)
      .Field("TimeSpawn", &EnemySpawner::TimeSpawn)
      .Field("MaxObject", &EnemySpawner::MaxObject)
      .Field("PlayerTag", &EnemySpawner::PlayerTag)
      .Field("PlayerEnter", &EnemySpawner::PlayerEnter)
      .Field("myRadius", &EnemySpawner::myRadius);
}

}  // namespace gorrim
