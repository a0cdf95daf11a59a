#pragma once
// A storage box: a use point with its own CharacterInventory. Using it opens its contents
// in the HUD's second inventory panel ("InventoryTrade", slots of type "Stock") next to the
// player's inventory; walking away closes it.
//
// The contents live in the key-value store under StockID (default "mybox"; a box placed by
// a player uses its placed object's unique identifier), as the item list text. They are
// loaded the first time the box is opened where the game is decided (offline or on the
// host) and saved after every change from then on. In network play the host sends them to
// the others with "getStockData": to a client that opens the box (it asks with
// "getSyncStock"), and to everyone after each change. A client never changes its copy of the
// box itself: moving a record between the box and its bag is a "tradeStock" request that the
// host carries out on its own copies, then sends the player's changed slot back to that
// player and the box's new contents to everyone.
//
// A trade names one slot on each side, or kEmptySlot for one of them: the record then moves
// whole into a free slot of that side (stacking onto a slot of the same item there), within
// that side's slot limit.
//
// Shortcuts stay with the bag: a record stored in the box loses its shortcut, and the bag
// gives it back to a record of the same item that comes out of the box before the player
// closes the box or walks away, while no other record has taken that shortcut meanwhile
// (CharacterInventory::LendShortcut).
//
// Reach: the box is used while its user stays within DistanceLimit (the use ends beyond it),
// so the use key opens it only for a character within that distance, and its caption shows
// only while the local player's character is: the caption is up exactly when the use key
// would open the box.
#include <cstdint>
#include <string>

#include "engine/core/RemoteCall.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/items/ObjectTrigger.h"

namespace gorrim {

class CharacterInventory;
class NetworkView;
class ObjectPlacing;
struct ItemCollector;

class ItemStocker : public ObjectTrigger {
 public:
  static constexpr RemoteCall kGetSyncStockRpc{"getSyncStock", RpcFrom::Any};
  static constexpr RemoteCall kGetStockDataRpc{"getStockData", RpcFrom::Host};
  static constexpr RemoteCall kTradeStockRpc{"tradeStock", RpcFrom::Any};
  static constexpr const char* kStockSlots = "Stock";
  // A trade's index for "an empty slot of this side".
  static constexpr int32_t kEmptySlot = -1;

  std::string StockID = "mybox";
  Ref<CharacterInventory> inventory;

  // Loads (where the game is decided), then asks the host for the contents (a client).
  void OpenStock();
  // Replaces the contents with the stored text, or stores the current contents when the key
  // is new.
  void LoadStock();
  void SaveStock();
  // Host: sends the contents to every other peer.
  void SyncStock();
  // Client: asks the host for the contents.
  void GetSyncStock();
  // Adds a slot's units to the box.
  void SaveItem(const ItemCollector* collector);
  // Exchanges box slot stockIndex with slot playerIndex of the playing character's bag, or
  // moves one of them into an empty slot of the other side (kEmptySlot): at once offline or
  // on the host, as a request to the host on a client.
  void TradeStock(CharacterInventory* bag, int32_t stockIndex, int32_t playerIndex);
  bool stockLoaded() const { return stockLoaded_; }

  // --- remote-call handlers ---
  // From a client to the host: the contents go back to that client only.
  void getSyncStock(const MessageInfo& info);
  // From the host: the contents replace this copy's.
  void getStockData(std::string text, const MessageInfo& info);
  // From a client to the host: exchange a box slot with a slot of the sender's character.
  void tradeStock(int32_t stockIndex, int32_t playerIndex, const MessageInfo& info);
  const char* CheckTradeStock(int32_t stockIndex, int32_t playerIndex, const MessageInfo& info);

  void Pickup(CharacterSystem* character) override;
  void OnExit() override;
  void OnStart() override;
  void OnUpdate() override;

 protected:
  bool CaptionShown() const override;

 private:
  bool Decides() const;  // offline or the host
  // Exchanges the two slots, or moves one into the other side when the other index is
  // kEmptySlot, and marks both inventories changed; false when nothing could be done (an
  // index out of range, both empty, the receiving side full).
  bool Exchange(CharacterInventory& bag, int32_t stockIndex, int32_t playerIndex);
  int32_t updateTemp_ = 0;
  Ref<NetworkView> networkViewer_;
  bool stockLoaded_ = false;
  Ref<ObjectPlacing> placing_;
};

}  // namespace gorrim
