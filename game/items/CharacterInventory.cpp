/*
 * Keeps the ordered slot list of a bag or storage box and carries its edits over the network. The
 * add methods end in AddTemplate, which makes its checks before changing anything; the removals
 * that take a count end in RemoveFromSlot, which also clears equipment when a slot empties.
 * Dropping takes the units out first and then creates the world object, or asks the host to when
 * this peer is a client. The Sync methods send calls whose receivers run the same local methods.
 * Positions are list indexes and shift when a slot is deleted, while a shared slot pointer stays
 * valid for its holder.
 */
#include "game/items/CharacterInventory.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/characters/CharacterSystem.h"
#include "game/items/ItemData.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemNames.h"
#include "game/items/ItemSticker.h"

namespace gorrim {

namespace {
constexpr int kDroppedGroup = 2;
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
}  // namespace

// Looked up anew on each call and may be null, so callers test it before use.
ItemManager* CharacterInventory::Catalog() const { return ItemManager::Of(world()); }

bool CharacterInventory::NetworkRunning() const { return !world().system<Network>().isOffline(); }

// The cast is checked at run time: a null character, an absent inventory or gear of another type
// gives null.
CharacterInventory* CharacterInventory::Of(const CharacterSystem* character) {
  return character ? dynamic_cast<CharacterInventory*>(character->inventory.get()) : nullptr;
}

void CharacterInventory::OnCreate() {
  Items.clear();
  networkViewer = gameObject().GetComponent<NetworkView>();
  character = gameObject().GetComponent<CharacterSystem>();
  itemStickers.clear();
  // Inactive points count too, so that the attachment text lines up on every peer whatever
  // is switched on at the moment.
  for (ItemSticker* point : gameObject().GetComponentsInChildren<ItemSticker>(true)) {
    // -1 marks a point with nothing attached.
    point->ItemIndex = -1;
    itemStickers.emplace_back(point);
  }
}

void CharacterInventory::OnUpdate() {
  // Deleting or moving a slot shifts those behind it, so the stored positions are rewritten once a
  // frame; between a change and the next update an InventoryIndex can be out of date.
  for (size_t i = 0; i < Items.size(); ++i) Items[i]->InventoryIndex = static_cast<int32_t>(i);
  if (IsReady) {
    CharacterSystem* owner = character.get();
    NetworkView* view = networkViewer.get();
    if (owner && owner->IsMine && view && NetworkRunning()) {
      // The attachments go out when they change, and once a second for peers that joined since.
      std::string text = GenStickerTextData();
      // Due records a send whenever it returns true, so it is asked only after the owner, the view
      // and the network have been checked. The comparison is with the last text sent, not with
      // last frame's, so the final state goes out even if it arose inside the pacing interval.
      if (stickerPacer_.Due(world().time(), text != sentStickers_)) {
        view->RPC(kUpdateOtherInventory, RpcTarget::Others, text);
        sentStickers_ = std::move(text);
      }
    }
  }
  // Set at the end, so the first update sends nothing.
  IsReady = true;
}

void CharacterInventory::OnLateUpdate() { FreeHandsChecker(); }

// ------------------------------------------------------------------ adding

int32_t CharacterInventory::OccupiedSlots() const {
  return static_cast<int32_t>(std::count_if(Items.begin(), Items.end(), [](const ItemCollectorPtr& s) { return s->Item; }));
}

// Makes the same decision as AddTemplate with matching by ItemID, but without changing or logging.
// The two must be kept in step, or AddItemTest would promise adds that are then refused.
bool CharacterInventory::CanAdd(std::string_view itemID, bool stack, int32_t num, bool limited) const {
  if (stack)
    for (const ItemCollectorPtr& slot : Items)
      if (slot->Item && slot->Item->ItemID == itemID) return slot->Num <= kInt32Max - num;
  if (limited && Limited && OccupiedSlots() >= LimitedSlot) return false;
  // 64-bit because num may be close to the 32-bit maximum: 5 slots plus 2147483647 units would
  // overflow an int32_t sum.
  int64_t newSlots = stack ? 1 : num;
  return static_cast<int64_t>(Items.size()) + newSlots <= kMaxSlots;
}

// Every check comes before the first change, so an add happens whole or not at all; MoveCollector
// relies on this. num must be at least 1, which the callers ensure. When units stack onto a held
// slot, that slot keeps its own NumTag and Shortcut, and the ones passed in are not used.
bool CharacterInventory::AddTemplate(ItemData* tmpl, int32_t index, bool matchByIndex, int32_t num, int32_t numtag,
                                     int32_t shortcut, bool limited) {
  if (tmpl->Stack) {
    for (const ItemCollectorPtr& slot : Items) {
      bool same = matchByIndex ? slot->Index == index : (slot->Item && slot->Item->ItemID == tmpl->ItemID);
      if (!same) continue;
      // Written as a subtraction so that the test itself cannot overflow. With 2147483640 units
      // held and 10 more coming, the bound is 2147483637, so the add is refused.
      if (slot->Num > kInt32Max - num) {
        world().log().Warning(fmt::format("Inventory of '{}': refused {} more of {}: the slot would hold more than {}",
                                          gameObject().name, num, tmpl->ItemID, kInt32Max));
        return false;
      }
      slot->Num += num;
      return true;
    }
  }
  // Reached only when a new slot is needed; stacking has already returned above.
  if (limited && Limited && OccupiedSlots() >= LimitedSlot) return false;
  int64_t newSlots = tmpl->Stack ? 1 : num;
  if (static_cast<int64_t>(Items.size()) + newSlots > kMaxSlots) {
    world().log().Warning(
        fmt::format("Inventory of '{}': refused {} of {}: more than {} slots", gameObject().name, num, tmpl->ItemID, kMaxSlots));
    return false;
  }
  auto make = [&](int32_t units) {
    auto slot = std::make_shared<ItemCollector>();
    slot->Item = tmpl;
    slot->Index = index;
    slot->Num = units;
    slot->NumTag = numtag;
    slot->Shortcut = shortcut;
    // The size before the push is the new slot's position, so the index is right at once and need
    // not wait for the next update.
    slot->InventoryIndex = static_cast<int32_t>(Items.size());
    Items.push_back(std::move(slot));
  };
  // Stackable: one slot with the full count. Otherwise one slot per unit, so 3 units become three
  // slots with Num 1.
  if (tmpl->Stack) make(num);
  else
    for (int32_t i = 0; i < num; ++i) make(1);
  return true;
}

bool CharacterInventory::AddItemByItemData(const ItemData* item, int32_t num, int32_t numtag, int32_t shortcut) {
  // Counted before the checks, so a refused add also makes user interfaces redraw.
  ++UpdateCount;
  ItemManager* catalog = Catalog();
  if (!catalog || !item || num <= 0) return false;
  ItemData* tmpl = catalog->CloneItemData(item);
  if (!tmpl) return false;
  return AddTemplate(tmpl, catalog->GetIndexByID(tmpl->ItemID), false, num, numtag, shortcut, true);
}

// Passes limited as false, which lifts only the LimitedSlot rule; the 32-bit stack bound and
// kMaxSlots still apply.
bool CharacterInventory::AddItemByItemDataNoLimit(const ItemData* item, int32_t num, int32_t numtag, int32_t shortcut) {
  ++UpdateCount;
  ItemManager* catalog = Catalog();
  if (!catalog || !item || num <= 0) return false;
  ItemData* tmpl = catalog->CloneItemData(item);
  if (!tmpl) return false;
  return AddTemplate(tmpl, catalog->GetIndexByID(tmpl->ItemID), false, num, numtag, shortcut, false);
}

bool CharacterInventory::AddItemByIndex(int32_t index, int32_t num, int32_t numtag) {
  ++UpdateCount;
  ItemManager* catalog = Catalog();
  if (!catalog || num <= 0) return false;
  ItemData* tmpl = catalog->GetItem(index);
  if (!tmpl) return false;
  // Held slots are matched by their Index here, not by ItemID as in the other adds.
  return AddTemplate(tmpl, index, true, num, numtag, -1, true);
}

bool CharacterInventory::AddItemByCollector(const ItemCollector* collector) {
  // A null collector still counts as an attempt. On the normal path the counter is left to
  // AddItemByItemData, so that one add raises it once.
  if (!collector) return ++UpdateCount, false;
  return AddItemByCollector(collector, collector->Num, collector->Shortcut);
}

bool CharacterInventory::AddItemByCollector(const ItemCollector* collector, int32_t num) {
  if (!collector) return ++UpdateCount, false;
  return AddItemByCollector(collector, num, collector->Shortcut);
}

bool CharacterInventory::AddItemByCollector(const ItemCollector* collector, int32_t num, int32_t shortcut) {
  if (!collector) return ++UpdateCount, false;
  return AddItemByItemData(collector->Item.get(), num, collector->NumTag, shortcut);
}

bool CharacterInventory::AddItemTest(const ItemData* item, int32_t num) const {
  ItemManager* catalog = Catalog();
  if (!catalog || !item || num <= 0) return false;
  const ItemData* tmpl = catalog->CloneItemData(item);
  if (!tmpl) return false;
  // Tests with the slot limit on, as AddItemByItemData does.
  return CanAdd(item->ItemID, item->Stack, num, true);
}

bool CharacterInventory::AddItemTest(const ItemCollector* collector, int32_t num) const {
  ItemManager* catalog = Catalog();
  if (!catalog || !collector || num <= 0) return false;
  const ItemData* tmpl = catalog->CloneItemData(collector->Item.get());
  if (!tmpl) return false;
  return CanAdd(tmpl->ItemID, tmpl->Stack, num, true);
}

// ------------------------------------------------------------------ removing

int32_t CharacterInventory::PositionOf(const ItemCollector* collector) const {
  // Compares addresses, not contents: a copy of a slot, or a slot of another inventory, is not
  // found and gives -1.
  for (size_t i = 0; i < Items.size(); ++i)
    if (Items[i].get() == collector) return static_cast<int32_t>(i);
  return -1;
}

// Takes up to num units and deletes the slot when none are left. With equipmentAlways, the end of
// the slot removes equipment by the item's Index; without it, equipment goes only if this very
// slot is the one in the first-person view, so using up one of two slots of the same item does not
// disarm the other.
bool CharacterInventory::RemoveFromSlot(const ItemCollectorPtr& slot, int32_t num, bool withLog, bool equipmentAlways) {
  if (slot->Num < 1) {
    if (withLog) world().log().Info((slot->Item ? slot->Item->ItemName : std::string()) + " Is no more");
    return false;
  }
  // Asking for more than is held is no failure: 5 from a slot of 3 leaves 0 and returns true. A
  // caller that needs the number really taken must read Num beforehand, as the drop methods do.
  if (slot->Num < num) slot->Num = 0;
  else slot->Num -= num;
  if (slot->Num < 1) {
    ItemCollectorPtr keep = slot;  // the caller's reference may be the list entry itself
    if (equipmentAlways) {
      RemoveEquipItemByIndex(keep->Index);
    } else if (keep == collectorAttachedTemp) {
      RemoveEquipItemByCollector(keep.get());
      world().log().Info("Remove " + collectorAttachedTemp->ToString() + " Num " + std::to_string(collectorAttachedTemp->Num) +
                         "/" + std::to_string(keep->Num));
    }
    // The slot held in the first-person view is gone: the view goes with it (an item with
    // no body equipment, a key, would otherwise stay in the hands; the bare hands come back
    // at the next late update).
    if (keep == collectorAttachedTemp) {
      ClearFPSItemView();
      collectorAttachedTemp.reset();
    }
    // From here on the caller's reference may name a different slot or none, so only `keep` may be
    // used.
    Items.erase(std::remove(Items.begin(), Items.end(), keep), Items.end());
  }
  return true;
}

bool CharacterInventory::RemoveItem(const ItemData* item, int32_t num) {
  ++UpdateCount;
  if (!Catalog() || num < 1 || !item) return false;
  // Only the first slot with this ItemID is touched, so asking for 3 of a non-stackable item takes
  // 1. The loop has to end with the call, because the erase inside it invalidates the iteration.
  for (const ItemCollectorPtr& slot : Items)
    if (slot->Item && slot->Item->ItemID == item->ItemID) return RemoveFromSlot(slot, num, true, true);
  return false;
}

bool CharacterInventory::RemoveItemByIndex(int32_t index, int32_t num) {
  ++UpdateCount;
  if (!Catalog() || num < 1) return false;
  for (const ItemCollectorPtr& slot : Items)
    if (slot->Index == index) return RemoveFromSlot(slot, num, false, true);
  return false;
}

// An out-of-range position is refused, including the -1 that PositionOf gives for an unknown slot.
bool CharacterInventory::RemoveItemByCollectorIndex(int32_t position, int32_t num) {
  ++UpdateCount;
  if (!Catalog() || num < 1 || position < 0 || position >= static_cast<int32_t>(Items.size())) return false;
  return RemoveFromSlot(Items[static_cast<size_t>(position)], num, true, true);
}

bool CharacterInventory::RemoveItemByCollector(const ItemCollectorPtr& collector, int32_t num) {
  ++UpdateCount;
  // The slot must be in this list; otherwise units would be taken from a slot that another
  // inventory holds.
  if (!Catalog() || num < 1 || !collector || PositionOf(collector.get()) < 0) return false;
  return RemoveFromSlot(collector, num, true, false);
}

void CharacterInventory::RemoveAllItem() {
  ++UpdateCount;
  if (Catalog()) {
    // Works on a copy of the list, so the iteration does not depend on what the equipment removal
    // does to Items.
    std::vector<ItemCollectorPtr> slots = Items;
    for (const ItemCollectorPtr& slot : slots) {
      slot->Num = 0;
      RemoveEquipItemByIndex(slot->Index);
    }
  }
  Items.clear();
}

// ------------------------------------------------------------------ queries

int32_t CharacterInventory::GetItemNum(const ItemData* item) const {
  if (!Catalog() || !item) return 0;
  // The count of the first matching slot, not a total over the list. RemoveItem takes from that
  // same slot, which is why DropItem can use this as the number available.
  for (const ItemCollectorPtr& slot : Items)
    if (slot->Item && slot->Item->ItemID == item->ItemID) return slot->Num;
  return 0;
}

int32_t CharacterInventory::GetItemNumByIndex(int32_t index) const {
  ItemManager* catalog = Catalog();
  if (!catalog || !catalog->GetItem(index)) return 0;
  for (const ItemCollectorPtr& slot : Items)
    if (slot->Index == index) return slot->Num;
  return 0;
}

bool CharacterInventory::CheckItem(const ItemData* item, int32_t num) const {
  if (!Catalog() || !item || num < 1) return false;
  // One slot must hold the whole number: two slots with 1 unit each do not satisfy num 2.
  return std::any_of(Items.begin(), Items.end(),
                     [&](const ItemCollectorPtr& s) { return s->Item && s->Item->ItemID == item->ItemID && s->Num >= num; });
}

bool CharacterInventory::CheckItemByIndex(int32_t index, int32_t num) const {
  if (!Catalog() || num < 1) return false;
  return std::any_of(Items.begin(), Items.end(), [&](const ItemCollectorPtr& s) { return s->Index == index && s->Num >= num; });
}

ItemCollectorPtr CharacterInventory::GetItemByShortCutIndex(int32_t shortcut) const {
  if (!Catalog()) return nullptr;
  // Unbound slots carry -1, so asking for -1 returns the first slot without a shortcut.
  for (const ItemCollectorPtr& slot : Items)
    if (slot->Shortcut == shortcut) return slot;
  return nullptr;
}

int32_t CharacterInventory::GetCollectorFPSindex() const {
  int32_t position = collectorAttachedTemp ? PositionOf(collectorAttachedTemp.get()) : -1;
  // 0 is ambiguous: it means the first slot or that no listed slot is in the view.
  return position < 0 ? 0 : position;
}

// ------------------------------------------------------------------ dropping

void CharacterInventory::SpawnDropped(const ItemData* tmpl, int32_t quantity, int32_t numtag) {
  // The caller has already taken the units from this peer's copy; the host's dropItem repeats the
  // removal on its own.
  if (world().system<Network>().isClient()) {
    // World items are the host's to create: it takes the units from its copy and drops them.
    if (NetworkView* view = networkViewer.get()) view->RPC(kDropItem, RpcTarget::Server, tmpl->ItemID, quantity, numtag);
    return;
  }
  // The ItemData may sit on a child, so the whole object is copied from its root. It appears at
  // the inventory's position with the template's own rotation.
  const GameObject& root = tmpl->gameObject().transform().root().gameObject();
  Vec3 position = transform().position();
  Quat rotation = root.transform().rotation();
  Network& net = world().system<Network>();
  GameObject* copy =
      net.isOffline() ? &world().Instantiate(root, position, rotation) : net.Instantiate(root, position, rotation, kDroppedGroup);
  if (!copy) return;
  if (auto* data = copy->GetComponentInChildren<ItemData>(true)) {
    data->NumTag = numtag;
    data->Quantity = quantity;
  }
}

namespace {
// In network play a dropped item is created on every peer by template name; a template the
// other peers cannot find by name would make the units vanish, so such a drop is refused
// before anything is removed.
bool CanCreateEverywhere(World& world, const ItemData* tmpl) {
  if (world.system<Network>().isOffline()) return true;
  const GameObject& root = tmpl->gameObject().transform().root().gameObject();
  // Compares addresses as well as names: a different template registered under the same name would
  // make peers create the wrong object.
  if (world.Template(root.name) == &root) return true;
  world.log().Error("Inventory: cannot drop '" + root.name + "' in network play: it is not a named template");
  return false;
}
}  // namespace

void CharacterInventory::DropItem(const ItemData* item, int32_t num, int32_t numtag) {
  if (item) world().log().Info(item->ToString());
  ++UpdateCount;
  ItemManager* catalog = Catalog();
  ItemData* tmpl = catalog && item ? catalog->CloneItemData(item) : nullptr;
  if (!tmpl || !CanCreateEverywhere(world(), tmpl)) return;
  // Read before the removal, which may delete the slot. With 3 held and num 5, RemoveItem takes 3
  // and min(5, 3) drops 3.
  int32_t held = GetItemNum(item);
  if (!RemoveItem(item, num)) return;
  SpawnDropped(tmpl, std::min(num, held), numtag);
}

void CharacterInventory::DropItemByCollector(const ItemCollectorPtr& collector, int32_t num) {
  ++UpdateCount;
  if (!collector) return;
  // The template, count and tag are read first because `collector` may refer to the list entry
  // that the removal erases.
  ItemData* tmpl = collector->Item.get();
  if (!tmpl || !CanCreateEverywhere(world(), tmpl)) return;
  int32_t held = collector->Num;
  int32_t numtag = collector->NumTag;
  if (!RemoveItemByCollector(collector, num)) return;
  // Only the units that really left the slot reach the world.
  SpawnDropped(tmpl, std::min(num, held), numtag);
}

// ------------------------------------------------------------------ slot editing

void CharacterInventory::putCollector(std::string itemID, int32_t position, int32_t num, int32_t numtag) {
  ++UpdateCount;
  ItemManager* catalog = Catalog();
  if (!catalog || position < 0 || position >= static_cast<int32_t>(Items.size())) return;
  // Overwrites the slot object in place, so whoever shares the pointer sees the new item. Neither
  // stacking nor the slot limit applies, and a num of 0 leaves an empty slot in the list instead
  // of deleting it.
  ItemCollector& slot = *Items[static_cast<size_t>(position)];
  slot.Item = catalog->GetItemDataByID(itemID);
  // The index follows the new item: equipping reads Index, and a stale one would equip the
  // slot's previous item.
  slot.Index = slot.Item ? catalog->GetIndexByID(itemID) : -1;
  slot.Num = num;
  slot.NumTag = numtag;
  slot.Shortcut = -1;
}

void CharacterInventory::putCollector(std::string itemID, int32_t position, int32_t num, int32_t numtag, const MessageInfo&) {
  putCollector(itemID, position, num, numtag);
  // The host's answer to this peer's trade with a storage box: a record back from the box.
  ReclaimShortcut(itemID);
}

const char* CharacterInventory::CheckPutCollector(const std::string& itemID, int32_t position, int32_t num, int32_t,
                                                  const MessageInfo&) {
  if (position < 0 || position >= static_cast<int32_t>(Items.size())) return "the inventory has no such slot";
  if (num <= 0) return nullptr;
  const ItemCollector& slot = *Items[static_cast<size_t>(position)];
  // For a slot with 5 units of an item, 3 of that item pass, while 6 of it or 1 of another item
  // are refused. The returned text is the reason; null accepts.
  if (slot.ItemID() != itemID || num > slot.Num) return "a player may not add items to an inventory";
  return nullptr;
}

void CharacterInventory::PutCollector(const ItemCollector* collector, int32_t position) {
  if (!collector) return;
  putCollector(collector->ItemID(), position, collector->Num, collector->NumTag);
}

void CharacterInventory::PutCollectorSync(const ItemCollector* collector, int32_t position) {
  if (!collector) return;
  // In network play only the host is asked, and this copy stays as it is.
  if (!NetworkRunning()) return PutCollector(collector, position);
  if (NetworkView* view = networkViewer.get())
    view->RPC(kPutCollector, RpcTarget::Server, collector->ItemID(), position, collector->Num, collector->NumTag);
}

void CharacterInventory::LendShortcut(const ItemCollector& leaving) {
  if (leaving.Shortcut < 0 || !leaving.Item) return;
  // The newest loan of a shortcut replaces an older one, which keeps one entry per shortcut. An
  // item may still have several entries with different shortcuts, and ReclaimShortcut uses the
  // oldest first.
  std::erase_if(lentShortcuts_, [&](const LentShortcut& l) { return l.shortcut == leaving.Shortcut; });
  lentShortcuts_.push_back({leaving.ItemID(), leaving.Shortcut});
}

void CharacterInventory::ReclaimShortcut(const std::string& itemID) {
  const auto lent =
      std::find_if(lentShortcuts_.begin(), lentShortcuts_.end(), [&](const LentShortcut& l) { return l.itemID == itemID; });
  if (lent == lentShortcuts_.end()) return;
  ItemCollector* returning = nullptr;
  bool taken = false;
  // Runs through the whole list even after finding the returning slot, since a later slot may
  // already hold the shortcut.
  for (const ItemCollectorPtr& slot : Items) {
    if (slot->Shortcut == lent->shortcut) taken = true;
    if (!returning && slot->Item && slot->Shortcut < 0 && slot->ItemID() == itemID) returning = slot.get();
  }
  // With no unbound slot of the item here yet, the loan is kept for a later return.
  if (!returning) return;
  if (!taken) {
    returning->Shortcut = lent->shortcut;
    ++UpdateCount;
  }
  // The loan ends even when the shortcut was taken: the item is back and stays unbound.
  lentShortcuts_.erase(lent);
}

bool CharacterInventory::MoveCollectorToEnd(int32_t position) {
  ++UpdateCount;
  if (position < 0 || position >= static_cast<int32_t>(Items.size())) return false;
  // The move leaves a null entry behind, so the erase must follow at once. Position 0 of A, B, C
  // gives B, C, A.
  ItemCollectorPtr slot = std::move(Items[static_cast<size_t>(position)]);
  Items.erase(Items.begin() + position);
  Items.push_back(std::move(slot));
  return true;
}

bool CharacterInventory::MoveCollector(int32_t position, CharacterInventory& target) {
  ++UpdateCount;
  if (&target == this || !Catalog() || position < 0 || position >= static_cast<int32_t>(Items.size())) return false;
  // Held here: the removal below deletes the slot from the list.
  const ItemCollectorPtr slot = Items[static_cast<size_t>(position)];
  const int32_t num = slot->Num;
  // The add is all or nothing, so a full target leaves both sides as they were.
  if (!slot->Item || num < 1 || !target.AddItemByCollector(slot.get(), num, -1)) return false;
  // Taking the full count empties and so deletes the slot. Removal by collector leaves equipment
  // alone unless this slot is the one in the view.
  return RemoveItemByCollector(slot, num);
}

void CharacterInventory::CopyCollector(ItemCollector* target, const ItemCollector* source) {
  if (!target || !source) return;
  target->Active = source->Active;
  target->Index = source->Index;
  target->Item = source->Item;
  target->Num = source->Num;
  target->NumTag = source->NumTag;
  target->Shortcut = source->Shortcut;
}

// Exchanges the contents, not the list entries: a pointer to `a`, such as collectorAttachedTemp,
// afterwards refers to what `b` held.
void CharacterInventory::SwarpCollector(ItemCollector* a, ItemCollector* b) {
  if (!a || !b) return;
  ItemCollector temp;
  CopyCollector(&temp, a);
  CopyCollector(a, b);
  CopyCollector(b, &temp);
}

void CharacterInventory::SwarpShortcut(ItemCollector* a, ItemCollector* b) {
  if (a && b) std::swap(a->Shortcut, b->Shortcut);
}

void CharacterInventory::CopyShortcut(ItemCollector* target, const ItemCollector* source) {
  if (target && source) target->Shortcut = source->Shortcut;
}

void CharacterInventory::DeleteShortcut(ItemCollector* collector, int32_t shortcut) {
  if (!Catalog() || !collector) return;
  // Assigns the shortcut and then frees it elsewhere, so no other slot in the list shares it.
  // Passing -1 simply unbinds the collector.
  collector->Shortcut = shortcut;
  for (const ItemCollectorPtr& slot : Items)
    if (slot.get() != collector && slot->Shortcut == shortcut) slot->Shortcut = -1;
}

// ------------------------------------------------------------------ network play

void CharacterInventory::AddItemByCollectorSync(const ItemCollector* collector) {
  if (!collector) return;
  AddItemByCollectorSync(collector, collector->Num, collector->Shortcut);
}

void CharacterInventory::AddItemByCollectorSync(const ItemCollector* collector, int32_t num, int32_t shortcut) {
  if (!collector) return;
  if (!NetworkRunning()) {
    AddItemByItemData(collector->Item.get(), num, collector->NumTag, shortcut);
    return;
  }
  // Goes to all peers, this one included, so the local add happens in addItemSync. Only the item's
  // ID travels; each peer looks up its own template.
  if (NetworkView* view = networkViewer.get())
    view->RPC(kAddItemSync, RpcTarget::All, collector->ItemID(), num, collector->NumTag, shortcut);
}

void CharacterInventory::RemoveItemSync(const ItemData* item, int32_t num) {
  if (!item) return;
  // Without a network view no call can be sent, so the removal is done here.
  if (!NetworkRunning() || !networkViewer) {
    RemoveItem(item, num);
    return;
  }
  for (const ItemCollectorPtr& slot : Items)
    if (slot->Item && slot->Item->ItemID == item->ItemID) return RemoveItemByCollectorSync(slot, num);
}

void CharacterInventory::RemoveItemByCollectorSync(const ItemCollectorPtr& collector, int32_t num) {
  // The slot travels as a position, so it names the same slot only on peers whose lists have the
  // same order. A slot not in the list gives -1, which the receiving removal refuses.
  int32_t position = collector ? PositionOf(collector.get()) : -1;
  if (!NetworkRunning()) {
    RemoveItemByCollectorIndex(position, num);
    return;
  }
  if (NetworkView* view = networkViewer.get()) view->RPC(kRemoveItemSync, RpcTarget::All, position, num);
}

void CharacterInventory::addItemSync(std::string itemID, int32_t num, int32_t numtag, int32_t shortcut, const MessageInfo&) {
  ItemManager* catalog = Catalog();
  if (!catalog) return;
  // A shortcut of 0 or more was chosen by the sender, so only an unbound record may take back a
  // lent one.
  if (ItemData* tmpl = catalog->GetItemDataByID(itemID); tmpl && AddItemByItemData(tmpl, num, numtag, shortcut) && shortcut < 0)
    ReclaimShortcut(itemID);  // as the host's answer to a trade, a record back from a storage box
}

const char* CharacterInventory::CheckDropItem(const std::string& itemID, int32_t num, int32_t, const MessageInfo& info) {
  if (!info.toServer()) return "a player's drop goes to the host only";
  ItemManager* catalog = Catalog();
  ItemData* tmpl = catalog ? catalog->GetItemDataByID(itemID) : nullptr;
  if (!tmpl || num < 1) return "the drop names no item";
  // Measured against the host's own copy. DropItem caps the number at what its slot held, so an
  // ordinary drop passes while both copies agree.
  if (GetItemNum(tmpl) < num) return "the inventory does not hold what the player drops";
  return nullptr;
}

void CharacterInventory::dropItem(std::string itemID, int32_t num, int32_t numtag, const MessageInfo&) {
  if (!world().system<Network>().isServer()) return;
  ItemManager* catalog = Catalog();
  ItemData* tmpl = catalog ? catalog->GetItemDataByID(itemID) : nullptr;
  if (!tmpl) return;
  int32_t held = GetItemNum(tmpl);
  // The units leave the host's copy before the world object is created, so a refused removal
  // creates nothing.
  if (!RemoveItem(tmpl, num)) return;
  SpawnDropped(tmpl, std::min(num, held), numtag);
}

void CharacterInventory::removeItemSync(int32_t position, int32_t num, const MessageInfo&) {
  // Runs on the sender too, because the call goes to all peers; this is where its own copy
  // changes.
  RemoveItemByCollectorIndex(position, num);
}

}  // namespace gorrim
