#include "game/items/ItemStocker.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/prefs/Prefs.h"
#include "game/characters/CharacterSystem.h"
#include "game/core/Fendrel.h"
#include "game/core/HudPanels.h"
#include "game/core/LocalPlayer.h"
#include "game/items/CharacterInventory.h"
#include "game/items/ItemNames.h"
#include "game/items/ObjectPlacing.h"

namespace gorrim {

namespace {

// The HUD through the registry; the registry is filled when the landing scene starts, before
// a level's HUD exists, so a level's own HUD is found in the scene.
HudPanels* Hud(World& world) {
  if (HudPanels* hud = Fendrel::Hud().As<HudPanels>()) return hud;
  return world.FindObjectOfType<HudPanels>();
}

// The slot at index, or null when there is none.
ItemCollector* SlotAt(const CharacterInventory& inventory, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(inventory.Items.size())) return nullptr;
  return inventory.Items[static_cast<size_t>(index)].get();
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

bool ItemStocker::CaptionShown() const {
  if (!ShowInfo) return false;
  // The look ray that set ShowInfo is the local player's, the same ray the use key casts; the
  // use then holds only within DistanceLimit, which the ray's reach alone does not promise.
  const LocalPlayer* local = Fendrel::playerManager().As<LocalPlayer>();
  const CharacterSystem* looker = local ? local->playingCharacter.get() : nullptr;
  return looker && WithinUse(*looker);
}

void ItemStocker::Pickup(CharacterSystem* character) {
  // Beyond the use's reach the box would close again on the next frame; it neither opens nor
  // takes the user, whose walking away would also close another box's open panel.
  if (character && !WithinUse(*character)) return;
  if (character) {
    // Every use opens or closes the box: a new trade, with no shortcuts kept from the last.
    if (CharacterInventory* bag = CharacterInventory::Of(character)) bag->ForgetLentShortcuts();
    const NetworkView* view = character->networkViewer.get();
    // The box opens for the player who controls the character (the identity's authority; the
    // host owns every player's body).
    const bool own = !character->NetworkRunning() || (view && view->hasAuthority());
    if (own) {
      OpenStock();
      if (HudPanels* hud = Hud(world())) hud->OpenSecondInventory(inventory.get(), kStockSlots);
    }
  }
  ObjectTrigger::Pickup(character);
}

void ItemStocker::OnExit() {
  if (HudPanels* hud = Hud(world())) hud->CloseSecondInventory();
  if (CharacterInventory* bag = CharacterInventory::Of(user())) bag->ForgetLentShortcuts();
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

bool ItemStocker::Exchange(CharacterInventory& bag, int32_t stockIndex, int32_t playerIndex) {
  if (!stockLoaded_) LoadStock();
  CharacterInventory* box = inventory.get();
  if (!box) return false;
  // A shortcut belongs to the bag it was bound in: the box keeps none, and the bag remembers
  // the one of the record it gives up until that item comes back on this trip.
  ItemCollector leaving;
  if (const ItemCollector* mine = SlotAt(bag, playerIndex)) CharacterInventory::CopyCollector(&leaving, mine);
  std::string arriving;
  if (const ItemCollector* stored = SlotAt(*box, stockIndex)) arriving = stored->ItemID();
  if (stockIndex == kEmptySlot) {
    if (playerIndex == kEmptySlot || !bag.MoveCollector(playerIndex, *box)) return false;
    bag.LendShortcut(leaving);
    return true;
  }
  if (playerIndex == kEmptySlot) {
    if (!box->MoveCollector(stockIndex, bag)) return false;
    bag.ReclaimShortcut(arriving);
    return true;
  }
  if (!SlotAt(*box, stockIndex) || !SlotAt(bag, playerIndex)) return false;
  ItemCollector* mine = SlotAt(bag, playerIndex);
  ItemCollector* stored = SlotAt(*box, stockIndex);
  CharacterInventory::SwarpCollector(mine, stored);
  mine->Shortcut = stored->Shortcut = -1;
  bag.LendShortcut(leaving);
  bag.ReclaimShortcut(arriving);
  ++bag.UpdateCount;
  ++box->UpdateCount;
  return true;
}

void ItemStocker::TradeStock(CharacterInventory* bag, int32_t stockIndex, int32_t playerIndex) {
  if (!bag) return;
  if (Decides()) {
    Exchange(*bag, stockIndex, playerIndex);
    return;
  }
  // Shortcuts are this peer's own: the bag remembers the one of the record it sends off, and
  // takes it back when the host's answer brings that item back from the box.
  if (const ItemCollector* leaving = SlotAt(*bag, playerIndex)) bag->LendShortcut(*leaving);
  if (networkViewer_) networkViewer_->RPC(kTradeStockRpc, RpcTarget::Server, stockIndex, playerIndex);
}

const char* ItemStocker::CheckTradeStock(int32_t stockIndex, int32_t playerIndex, const MessageInfo& info) {
  if (!info.toServer()) return "a trade goes to the host only";
  if (!CharacterSystem::PeerWithinReach(world(), info.sender, transform().position(), CharacterSystem::kUseReach))
    return "the player's character is not within reach of the box";
  const CharacterInventory* bag = CharacterSystem::OfPeer(world(), info.sender)->gameObject().GetComponent<CharacterInventory>();
  const CharacterInventory* box = inventory.get();
  if (!bag || !box) return "the trade names a slot that does not exist";
  const bool toBox = stockIndex == kEmptySlot, toBag = playerIndex == kEmptySlot;
  if (toBox && toBag) return "the trade names no slot to move";
  if ((!toBox && !SlotAt(*box, stockIndex)) || (!toBag && !SlotAt(*bag, playerIndex)))
    return "the trade names a slot that does not exist";
  return nullptr;
}

void ItemStocker::tradeStock(int32_t stockIndex, int32_t playerIndex, const MessageInfo& info) {
  CharacterSystem* trader = CharacterSystem::OfPeer(world(), info.sender);
  CharacterInventory* bag = trader ? trader->gameObject().GetComponent<CharacterInventory>() : nullptr;
  if (!bag) return;
  // What leaves the box for the bag, read before the move takes the slot away.
  ItemCollector moved;
  if (playerIndex == kEmptySlot)
    if (const ItemCollector* stored = inventory ? SlotAt(*inventory, stockIndex) : nullptr)
      CharacterInventory::CopyCollector(&moved, stored);
  const int32_t leaving = stockIndex == kEmptySlot && SlotAt(*bag, playerIndex) ? SlotAt(*bag, playerIndex)->Num : 0;
  if (!Exchange(*bag, stockIndex, playerIndex)) return;
  // The box's new contents go to everyone from OnUpdate; the trader's changed slot goes back
  // to it, as the same edit its own copy of the bag needs.
  NetworkView* view = bag->gameObject().GetComponent<NetworkView>();
  if (!view) return;
  if (stockIndex == kEmptySlot) {
    view->RPC(kRemoveItemSync, info.sender, playerIndex, leaving);
  } else if (playerIndex == kEmptySlot) {
    view->RPC(kAddItemSync, info.sender, moved.ItemID(), moved.Num, moved.NumTag, -1);
  } else {
    const ItemCollector& slot = *SlotAt(*bag, playerIndex);
    view->RPC(kPutCollector, info.sender, slot.ItemID(), playerIndex, slot.Num, slot.NumTag);
  }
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
