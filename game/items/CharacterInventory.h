#pragma once
// The bag of one character, or the content list of a storage box: an ordered list of slots
// (ItemCollector), each holding one catalog template and a count.
//
// Slot rules: a slot's Item is always the catalog template with the item's ItemID (never a
// world copy); a slot whose Num falls below 1 is deleted by the removing operation; a
// stackable item added through the add operations takes at most one slot, a non-stackable
// one takes one slot per unit (Num 1 each). The occupied-slot count is the number of slots
// whose Item exists. With `Limited` set, an add that needs a new slot is refused once the
// occupied-slot count reaches `LimitedSlot` (stacking onto a held slot is never limited).
// No inventory grows beyond kMaxSlots slots: an add that would is refused and logged.
//
// Every operation that may change slots or equipment increments UpdateCount (user
// interfaces redraw when it changes). Every operation needs the registry's catalog
// (Fendrel::itemManager) and does nothing (false, 0, null) without it.
//
// Text forms (docs/items.md):
//   item list text   "FL3,FL7,|1,5,|-1,-1,|0,-1,"  identifiers|counts|tags|shortcuts;
//                    an empty inventory is "|||".
//   attachment text  "-1,4,-1,"  the ItemIndex of each attachment point in order.
//
// Network play: the ...Sync operations send remote calls on the inventory's network
// identity and change nothing themselves (the sender's copy changes when its own call
// runs); offline they apply the change here. A call is accepted from the host, from the
// peer whose character this is (its CharacterSystem::ID is the sender's peer number) and,
// for an inventory without a character (a storage box), from any peer; any other sender is
// dropped with a log line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/characters/CharacterGear.h"
#include "game/core/SendPacer.h"
#include "game/items/ItemCollector.h"
#include "game/items/ItemDataPackage.h"

namespace gorrim {

class CharacterSystem;
class FPSItemEquipment;
class FPSWeaponEquipment;
class ItemData;
class ItemEquipment;
class ItemManager;
class ItemSticker;
class NetworkView;

class CharacterInventory : public CharacterGear {
 public:
  static constexpr int32_t kMaxSlots = 10000;

  // The bag of `character` (its CharacterSystem::inventory), or null.
  static CharacterInventory* Of(const CharacterSystem* character);

  Ref<CharacterSystem> character;              // the owner; absent on a storage box
  Ref<FPSItemEquipment> DefaultHand;           // bare hands, shown when the view is empty
  std::vector<Ref<ItemSticker>> itemStickers;  // attachment points below this object, in hierarchy order
  std::vector<ItemCollectorPtr> Items;         // the slots
  Ref<ItemSticker> FPSItemView;                // attachment point of the first-person view
  Ref<FPSItemEquipment> FPSEquipment;          // the first-person model in the view
  Ref<ItemEquipment> TDEquipment;              // the third-person model on the weapon point
  std::string StickerTextData;                 // last attachment text applied
  bool Toggle = false;
  std::vector<ItemDataPackage> StarterItems;  // what a new character gets
  int32_t UpdateCount = 0;                    // change counter
  bool Limited = false;
  int32_t LimitedSlot = 30;
  bool IsReady = false;                    // set after the first frame
  ItemCollectorPtr collectorAttachedTemp;  // the slot whose item is in the first-person view

  // --- adding (true when added) ---
  bool AddItemByItemData(const ItemData* item, int32_t num, int32_t numtag, int32_t shortcut);
  bool AddItemByItemDataNoLimit(const ItemData* item, int32_t num, int32_t numtag, int32_t shortcut);
  // The template at a catalog index; matches held slots by Index. New slots get shortcut -1.
  bool AddItemByIndex(int32_t index, int32_t num, int32_t numtag);
  bool AddItemByCollector(const ItemCollector* collector);
  bool AddItemByCollector(const ItemCollector* collector, int32_t num);
  bool AddItemByCollector(const ItemCollector* collector, int32_t num, int32_t shortcut);
  // Whether the matching add would succeed; changes nothing (not even UpdateCount).
  bool AddItemTest(const ItemData* item, int32_t num) const;
  bool AddItemTest(const ItemCollector* collector, int32_t num) const;

  // --- removing (true when units were removed) ---
  bool RemoveItem(const ItemData* item, int32_t num);
  bool RemoveItemByIndex(int32_t index, int32_t num);
  bool RemoveItemByCollectorIndex(int32_t position, int32_t num);
  bool RemoveItemByCollector(const ItemCollectorPtr& collector, int32_t num);
  void RemoveAllItem();

  // --- queries ---
  int32_t GetItemNum(const ItemData* item) const;
  int32_t GetItemNumByIndex(int32_t index) const;
  bool CheckItem(const ItemData* item, int32_t num) const;
  bool CheckItemByIndex(int32_t index, int32_t num) const;
  ItemCollectorPtr GetItemByShortCutIndex(int32_t shortcut) const;
  int32_t GetCollectorFPSindex() const;
  // Slots whose Item exists.
  int32_t OccupiedSlots() const;

  // --- dropping: the removed units become a world item at this object's feet ---
  void DropItem(const ItemData* item, int32_t num, int32_t numtag);
  void DropItemByCollector(const ItemCollectorPtr& collector, int32_t num);

  // --- slot editing ---
  void PutCollector(const ItemCollector* collector, int32_t position);
  void PutCollectorSync(const ItemCollector* collector, int32_t position);
  // The slot at `position` takes the item with `itemID` (none when the catalog lacks it),
  // num and numtag, and loses its shortcut; its Index follows the new item (-1 for none).
  void putCollector(std::string itemID, int32_t position, int32_t num, int32_t numtag);
  void putCollector(std::string itemID, int32_t position, int32_t num, int32_t numtag, const MessageInfo& info);
  // The host's check of a player's "putCollector": the slot exists, and the edit moves or
  // removes units without adding any (no item's total in this inventory grows).
  const char* CheckPutCollector(const std::string& itemID, int32_t position, int32_t num, int32_t numtag,
                                const MessageInfo& info);
  // Moves the slot at `position` to the end of the list, where a grid shows its first empty
  // slot. False when there is no such slot.
  bool MoveCollectorToEnd(int32_t position);
  // Moves every unit of the slot at `position` into `target` as one add there (stacking onto
  // a held slot of the item, within target's slot limit, keeping NumTag, without the
  // shortcut), then takes them out of this inventory (equipment included when the slot is the
  // one in the hands). False, with nothing changed, when there is no such slot, `target` is
  // this inventory, or `target` refuses the units (full).
  bool MoveCollector(int32_t position, CharacterInventory& target);
  static void SwarpCollector(ItemCollector* a, ItemCollector* b);
  // Copies Active, Index, Item, Num, NumTag and Shortcut (not InventoryIndex).
  static void CopyCollector(ItemCollector* target, const ItemCollector* source);
  static void SwarpShortcut(ItemCollector* a, ItemCollector* b);
  static void CopyShortcut(ItemCollector* target, const ItemCollector* source);
  // `collector` takes `shortcut`; any other slot holding it loses it.
  void DeleteShortcut(ItemCollector* collector, int32_t shortcut);

  // Shortcuts kept for records that went into a storage box while the player trades with it.
  // A record leaving for the box gives its shortcut up (the box stores none) and this bag
  // remembers it; a record of the same item that comes back from the box takes it again,
  // unless some record of this bag holds that shortcut by then (another item bound to it
  // meanwhile keeps it). A record of another item never takes a remembered shortcut. The box
  // forgets them when the trade ends (the player closes the box or walks away).
  void LendShortcut(const ItemCollector& leaving);
  // The first record of `itemID` without a shortcut takes the one remembered for that item,
  // while it is free; the memory of that item ends once a record of it is back here.
  void ReclaimShortcut(const std::string& itemID);
  void ForgetLentShortcuts() { lentShortcuts_.clear(); }

  // --- network play ---
  void AddItemByCollectorSync(const ItemCollector* collector);
  void AddItemByCollectorSync(const ItemCollector* collector, int32_t num, int32_t shortcut);
  void RemoveItemByCollectorSync(const ItemCollectorPtr& collector, int32_t num);
  // Removes num units of the item here and, in network play, on every peer (the host's copy
  // included): what a player uses up is gone from the host's view of its inventory too.
  void RemoveItemSync(const ItemData* item, int32_t num);
  void addItemSync(std::string itemID, int32_t num, int32_t numtag, int32_t shortcut, const MessageInfo& info);
  void removeItemSync(int32_t position, int32_t num, const MessageInfo& info);
  // "dropItem" on the host: a player dropped units; the host takes them from its copy and
  // creates the world copy on every peer. Its check: the host's copy holds them.
  void dropItem(std::string itemID, int32_t num, int32_t numtag, const MessageInfo& info);
  const char* CheckDropItem(const std::string& itemID, int32_t num, int32_t numtag, const MessageInfo& info);

  // --- equipment ---
  void EquipItemByCollector(const ItemCollectorPtr& collector);
  void EquipItemByItemIndex(int32_t index);
  void EquipItem(const ItemEquipment* equipment, int32_t index);
  void AttachItem(ItemSticker* point, const ItemEquipment* equipment);
  void AttachFPSItemView(const FPSItemEquipment* item);
  void AttachFPSItemViewAndCollector(const FPSItemEquipment* item, const ItemCollectorPtr& collector);
  static void SaveDataToItemCollector(FPSWeaponEquipment* weapon, const ItemCollectorPtr& collector);
  void RemoveEquipItem(ItemSticker* point);
  void RemoveStickerItem(ItemSticker* point);
  void RemoveEquipItemByIndex(int32_t index);
  void RemoveEquipItemByCollector(const ItemCollector* collector);
  void FreeHandsChecker();
  void MeleeMode();
  void EquipmentOnAction() override;
  void DriveHeldItem(bool primaryHeld, bool secondaryPressed) override;
  void ReloadHeldItem() override;

  // --- text forms ---
  std::string GetItemDataText() const;
  // Replaces every slot with the text's entries. A text that cannot be applied whole (fewer
  // than four sections, a count, tag or shortcut list shorter than the identifier list, more
  // slots than kMaxSlots, a stack beyond 32 bits) leaves the inventory unchanged, with a log
  // line. Identifiers the catalog lacks are skipped; an entry that is not a 32-bit decimal
  // integer reads as 0 (a count of 0 adds nothing).
  void SetItemsFromText(std::string_view text);
  // The attachment text; points with no child object are reset to -1 first.
  std::string GenStickerTextData();
  // Applies another peer's attachment text. A text with an entry that is neither empty nor a
  // 32-bit integer, or a value that is neither -1 nor a catalog index, is refused whole.
  void UpdateOtherInventory(std::string text);
  void UpdateOtherInventory(std::string text, const MessageInfo& info);
  void SetupStarterItem();

  void OnCreate() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  SendPacer stickerPacer_{SendPacer::kStateInterval, SendPacer::kKeepAlive};
  struct LentShortcut {
    std::string itemID;
    int32_t shortcut;
  };
  std::vector<LentShortcut> lentShortcuts_;  // at most one entry per shortcut
  std::string sentStickers_;
  ItemManager* Catalog() const;
  bool AddTemplate(ItemData* tmpl, int32_t index, bool matchByIndex, int32_t num, int32_t numtag, int32_t shortcut, bool limited);
  bool CanAdd(std::string_view itemID, bool stack, int32_t num, bool limited) const;
  // Removes num units from `slot` (at `position`). `withLog` writes " Is no more" for an
  // already empty slot.
  bool RemoveFromSlot(const ItemCollectorPtr& slot, int32_t num, bool withLog, bool equipmentAlways);
  int32_t PositionOf(const ItemCollector* collector) const;
  void SpawnDropped(const ItemData* tmpl, int32_t quantity, int32_t numtag);
  GameObject* AttachCopy(ItemSticker& point, const GameObject& model);
  // Removes every first-person item below FPSItemView (the hands are empty until the next
  // late update brings the bare hands back).
  void ClearFPSItemView();
  bool NetworkRunning() const;

  Ref<NetworkView> networkViewer;
  std::string refusedStickerText_;  // last refused attachment text (logged once)
};

}  // namespace gorrim
