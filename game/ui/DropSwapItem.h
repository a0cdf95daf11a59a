#pragma once
// Drop target on an inventory slot: dropping another slot here swaps or moves the two
// records (T: this slot, S: the slot being dragged).
//   1. Nothing unless T has a record and an inventory and S has a record.
//   2. T's record is copied aside (C).
//   3. Nothing unless T's Type is "Stock" or "Inventory" and S's Type is not "Shop": items
//      can be dropped onto player and storage slots, never dragged out of a shop.
//   4. Network game (host or client):
//      - different inventories: when T's inventory belongs to the local character,
//        PutCollector(S's record at T's position) on T's inventory and PutCollectorSync(C at
//        S's position) on S's; otherwise PutCollectorSync on T's and PutCollector on S's;
//      - the same inventory without a local character: PutCollectorSync twice on it.
//   5. Otherwise (single player, or the local character's own inventory): the two records
//      exchange their contents (SwarpCollector).
// The slots show the exchanged records at their next refresh; the grids rebuild when the
// inventory's change count moves.
//
// An empty slot (a grid's free place, no record) takes a dropped record too, with the same
// type rule: within one inventory the record moves to the end of the list (the first free
// place), where the inventory's order is this peer's to change (offline, the host, the local
// character's own bag); between a storage box and a bag it is the box's trade with
// ItemStocker::kEmptySlot for the empty side (the host carries it out); between two other
// inventories offline the record moves whole (MoveCollector). A receiving side that is full
// refuses the record and nothing changes.
#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"

namespace gorrim {

class GUIItemCollector;

class DropSwapItem : public UiBehaviour {
 public:
  Ref<GUIItemCollector> GUIItem;  // this slot; its own when empty

  // The slot being dragged in a drop event, or null.
  static GUIItemCollector* GetDropSprite(const PointerEventData& data);

  uint32_t HandledEvents() const override { return kUiDrop; }
  void OnDrop(PointerEventData& data) override;
  void OnCreate() override;

 private:
  void DropOnEmptySlot(GUIItemCollector& target, GUIItemCollector& source);
};

}  // namespace gorrim
