#include "game/items/ItemStocker.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/prefs/Prefs.h"
#include "game/characters/CharacterSystem.h"
#include "game/core/Fendrel.h"
#include "game/items/CharacterInventory.h"
#include "game/items/ObjectPlacing.h"
#include "game/ui/CharacterHUDCanvas.h"

namespace gorrim {

namespace {

// The HUD through the registry; the registry is filled when the landing scene starts, before
// a level's HUD exists, so a level's own HUD is found in the scene.
CharacterHUDCanvas* Hud(World& world) {
  if (CharacterHUDCanvas* hud = Fendrel::Hud().get()) return hud;
  return world.FindObjectOfType<CharacterHUDCanvas>();
}

}  // namespace

bool ItemStocker::Decides() const {
  const Network* net = world().findSystem<Network>();
  return !net || !net->isClient();
}

void ItemStocker::OnStart() {
  GameObject& go = gameObject();
  networkViewer_ = go.GetComponent<NetworkView>();
  inventory = go.GetComponent<CharacterInventory>();
  placing_ = go.GetComponent<ObjectPlacing>();
  if (ObjectPlacing* p = placing_.get(); p && !p->ItemUID.empty()) StockID = p->ItemUID;
}

void ItemStocker::Pickup(CharacterSystem* character) {
  if (character) {
    const NetworkView* view = character->networkViewer.get();
    const bool own = !character->NetworkRunning() || (view && view->isMine());
    if (own) {
      OpenStock();
      if (CharacterHUDCanvas* hud = Hud(world())) hud->OpenSecondInventory(inventory.get(), kStockSlots);
    }
  }
  ObjectTrigger::Pickup(character);
}

void ItemStocker::OnExit() {
  if (CharacterHUDCanvas* hud = Hud(world())) hud->CloseSecondInventory();
  ObjectTrigger::OnExit();
}

void ItemStocker::OpenStock() {
  if (Decides()) LoadStock();
  GetSyncStock();
}

void ItemStocker::LoadStock() {
  CharacterInventory* inv = inventory.get();
  if (!inv) return;
  if (prefs::HasKey(StockID)) inv->SetItemsFromText(prefs::GetString(StockID));
  else prefs::SetString(StockID, inv->GetItemDataText());
  stockLoaded_ = true;
}

void ItemStocker::SaveStock() {
  // Written through at once: a box emptied into the player's bag must not refill after a crash.
  CharacterInventory* inv = inventory.get();
  if (inv && prefs::SetString(StockID, inv->GetItemDataText())) prefs::Save();
}

void ItemStocker::SyncStock() {
  const Network* net = world().findSystem<Network>();
  CharacterInventory* inv = inventory.get();
  if (!inv || !net || !net->isServer() || !networkViewer_) return;
  networkViewer_->RPC(kGetStockDataRpc, RpcTarget::Others, inv->GetItemDataText());
}

void ItemStocker::GetSyncStock() {
  const Network* net = world().findSystem<Network>();
  if (net && net->isClient() && networkViewer_) networkViewer_->RPC(kGetSyncStockRpc, RpcTarget::Server);
}

void ItemStocker::SaveItem(const ItemCollector* collector) {
  if (CharacterInventory* inv = inventory.get()) inv->AddItemByCollector(collector);
}

void ItemStocker::getSyncStock(const MessageInfo& info) {
  const Network* net = world().findSystem<Network>();
  CharacterInventory* inv = inventory.get();
  if (!net || !net->isServer() || !inv || !networkViewer_) return;
  if (!stockLoaded_) LoadStock();
  networkViewer_->RPC(kGetStockDataRpc, info.sender, inv->GetItemDataText());
}

void ItemStocker::getStockData(std::string text, const MessageInfo&) {
  if (CharacterInventory* inv = inventory.get()) inv->SetItemsFromText(text);
}

void ItemStocker::OnUpdate() {
  if (CharacterInventory* inv = inventory.get()) {
    if (inv->UpdateCount != updateTemp_ && stockLoaded_) {
      SyncStock();
      SaveStock();
      updateTemp_ = inv->UpdateCount;
    }
  }
  ObjectTrigger::OnUpdate();
}

}  // namespace gorrim
