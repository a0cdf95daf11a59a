// Equipment of an inventory: third-person models on attachment points, the first-person
// view, and the attachment text that shows the other peers what a character carries.
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/characters/CharacterSystem.h"
#include "game/items/CharacterInventory.h"
#include "game/items/FPSItemEquipment.h"
#include "game/items/FPSWeaponEquipment.h"
#include "game/items/ItemData.h"
#include "game/items/ItemEquipment.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemNames.h"
#include "game/items/ItemSticker.h"
#include "game/items/ItemText.h"

namespace gorrim {

namespace {

// Removed models stay in the hierarchy until the end of the frame; they no longer count.
bool HasLiveChild(const Transform& t) {
  for (const Transform* child : t.children())
    if (!child->gameObject().destroyPending()) return true;
  return false;
}

// Looks through the whole subtree of each direct child and destroys the objects that carry a T,
// not the child itself when the T sits deeper. Objects already marked for removal are skipped.
template <class T>
void DestroyBelow(World& world, ItemSticker& point) {
  for (Transform* child : point.transform().children())
    for (T* c : child->gameObject().GetComponentsInChildren<T>(true))
      if (!c->gameObject().destroyPending()) world.Destroy(&c->gameObject());
}

}  // namespace

GameObject* CharacterInventory::AttachCopy(ItemSticker& point, const GameObject& model) {
  // The offset is added to the point's Euler angles axis by axis before the conversion, so it is
  // not a second rotation applied on top of the first.
  Quat orientation = math::Euler(point.transform().eulerAngles() + point.RotationOffset);
  return &world().Instantiate(model, point.transform().position(), orientation, &point.transform());
}

void CharacterInventory::EquipItemByCollector(const ItemCollectorPtr& collector) {
  // Counted before the checks, so a call that equips nothing still raises it.
  ++UpdateCount;
  ItemManager* catalog = Catalog();
  if (!collector || collector->Index == -1 || collector->Num <= 0 || !catalog) return;
  ItemData* tmpl = catalog->GetItem(collector->Index);
  if (!tmpl) return;
  // The order matters: attaching to a point clears the first-person view, so the first-person
  // model has to come second or it would be removed again.
  EquipItem(tmpl->ItemEquip.get(), collector->Index);
  if (FPSItemEquipment* fps = tmpl->ItemFPS.get()) AttachFPSItemViewAndCollector(fps, collector);
  // The character's attack type is read by name: the character decides what it holds.
  // Only the peer that plays the character (or the host) announces it: every peer equips its
  // copies of the others too (a player's record arriving), and a call for a character this
  // peer does not play would be refused by the host.
  CharacterSystem* owner = character.get();
  NetworkView* view = owner ? owner->gameObject().GetComponent<NetworkView>() : nullptr;
  if (!view || !NetworkRunning()) return;
  if (!view->hasAuthority() && !world().system<Network>().isServer()) return;
  if (const FieldBase* field = owner->type().FindField("AttackType")) {
    Json value = field->Write(static_cast<const Component*>(owner));
    // A missing field or a value that is not an integer announces nothing; the equipment stays
    // attached all the same.
    if (value.is_number_integer())
      view->RPC(CharacterSystem::kUpdateAnimationRpc, RpcTarget::Others, static_cast<int32_t>(value.get<int64_t>()));
  }
}

void CharacterInventory::EquipItemByItemIndex(int32_t index) {
  ++UpdateCount;
  ItemManager* catalog = Catalog();
  if (index == -1 || !catalog) return;
  ItemData* tmpl = catalog->GetItem(index);
  if (!tmpl) return;
  EquipItem(tmpl->ItemEquip.get(), index);
  if (FPSItemEquipment* fps = tmpl->ItemFPS.get()) AttachFPSItemView(fps);
}

// Picks the point in two passes: the first Primary one of the item's type, and failing that the
// first of the type in list order. With two Weapon points of which only the second is Primary, the
// second is used. With no point of the type nothing changes.
void CharacterInventory::EquipItem(const ItemEquipment* equipment, int32_t index) {
  if (!equipment) return;
  ItemSticker* chosen = nullptr;
  for (const Ref<ItemSticker>& ref : itemStickers)
    if (ItemSticker* p = ref.get(); p && p->equipType == equipment->itemType && p->Primary) {
      chosen = p;
      break;
    }
  if (!chosen)
    for (const Ref<ItemSticker>& ref : itemStickers)
      if (ItemSticker* p = ref.get(); p && p->equipType == equipment->itemType) {
        chosen = p;
        break;
      }
  if (!chosen) return;
  AttachItem(chosen, equipment);
  // Set after attaching, because AttachItem empties the point first and that resets the index to
  // -1.
  chosen->ItemIndex = index;
}

void CharacterInventory::AttachItem(ItemSticker* point, const ItemEquipment* equipment) {
  if (!point || !equipment) return;
  RemoveEquipItem(point);
  GameObject* copy = AttachCopy(*point, equipment->gameObject());
  // Only a Weapon point changes TDEquipment, so equipping something on another kind of point
  // leaves EquipmentOnAction acting on the same weapon.
  if (point->equipType == EquipType::Weapon) TDEquipment = copy->GetComponentInChildren<ItemEquipment>(true);
}

void CharacterInventory::AttachFPSItemView(const FPSItemEquipment* item) {
  ItemSticker* view = FPSItemView.get();
  // A null item keeps the view that is there; it does not empty it.
  if (!item || !view) return;
  RemoveEquipItem(view);
  GameObject* copy = AttachCopy(*view, item->gameObject());
  FPSEquipment = copy->GetComponentInChildren<FPSItemEquipment>(true);
}

void CharacterInventory::AttachFPSItemViewAndCollector(const FPSItemEquipment* item, const ItemCollectorPtr& collector) {
  AttachFPSItemView(item);
  collectorAttachedTemp = collector;
  // Without an item nothing new was attached and FPSEquipment may still refer to the earlier
  // model; testing item keeps this collector from being tied to that one. A held item that is not
  // a weapon gives null, and then nothing is saved.
  FPSWeaponEquipment* weapon = item && FPSItemView ? dynamic_cast<FPSWeaponEquipment*>(FPSEquipment.get()) : nullptr;
  SaveDataToItemCollector(weapon, collector);
}

// The data goes from the collector to the weapon. NumTag is the stored ammunition: 7 sets Ammo to
// 7 and 0 sets it to 0, while -1 means none is stored and leaves the weapon's own value.
void CharacterInventory::SaveDataToItemCollector(FPSWeaponEquipment* weapon, const ItemCollectorPtr& collector) {
  if (!weapon) return;
  weapon->CollectorSlot = collector;
  if (collector && collector->NumTag != -1) weapon->Ammo = collector->NumTag;
}

// Clears the first-person view whichever point is given, so a caller that wants a view must attach
// it afterwards.
void CharacterInventory::RemoveEquipItem(ItemSticker* point) {
  if (!point) return;
  point->ItemIndex = -1;
  DestroyBelow<ItemEquipment>(world(), *point);
  ClearFPSItemView();
}

void CharacterInventory::ClearFPSItemView() {
  if (ItemSticker* view = FPSItemView.get()) DestroyBelow<FPSItemEquipment>(world(), *view);
}

// Like RemoveEquipItem but leaves the first-person view alone, so an empty entry in an attachment
// text does not take away the view.
void CharacterInventory::RemoveStickerItem(ItemSticker* point) {
  if (!point) return;
  point->ItemIndex = -1;
  DestroyBelow<ItemEquipment>(world(), *point);
}

void CharacterInventory::RemoveEquipItemByIndex(int32_t index) {
  // -1 marks an empty point: a slot without a catalog index has nothing attached anywhere.
  if (!Catalog() || index < 0) return;
  // Stops at the first match: if two points hold the same index, the later one keeps its model.
  for (const Ref<ItemSticker>& ref : itemStickers)
    if (ItemSticker* p = ref.get(); p && p->ItemIndex == index) return RemoveEquipItem(p);
}

void CharacterInventory::RemoveEquipItemByCollector(const ItemCollector* collector) {
  if (collector) RemoveEquipItemByIndex(collector->Index);
}

void CharacterInventory::FreeHandsChecker() {
  ItemSticker* view = FPSItemView.get();
  // A model destroyed earlier in this frame does not count as live, so the hand can appear in the
  // same frame.
  if (view && !HasLiveChild(view->transform()) && DefaultHand) AttachFPSItemView(DefaultHand.get());
}

void CharacterInventory::MeleeMode() {
  if (DefaultHand) AttachFPSItemView(DefaultHand.get());
}

void CharacterInventory::EquipmentOnAction() {
  if (ItemEquipment* equipment = TDEquipment.get()) equipment->Action();
}

// Meant to be called repeatedly: each call passes on either the trigger or its release for both
// buttons, so the release handlers also run while nothing was pressed before.
void CharacterInventory::DriveHeldItem(bool primaryHeld, bool secondaryPressed) {
  FPSItemEquipment* item = FPSEquipment.get();
  if (!item) return;
  if (primaryHeld) {
    item->Trigger();
  } else {
    item->OnTriggerRelease();
  }
  if (secondaryPressed) {
    item->Trigger2();
  } else {
    item->OnTrigger2Release();
  }
}

void CharacterInventory::ReloadHeldItem() {
  if (FPSItemEquipment* item = FPSEquipment.get()) item->Reload();
}

// ------------------------------------------------------------------ attachment text

std::string CharacterInventory::GenStickerTextData() {
  std::string text;
  for (const Ref<ItemSticker>& ref : itemStickers) {
    ItemSticker* point = ref.get();
    // Building the text also corrects the state: a point whose model is gone is marked empty
    // first. Three points with only the first holding item 12 give "12,-1,-1,".
    if (point && !HasLiveChild(point->transform())) point->ItemIndex = -1;
    text += std::to_string(point ? point->ItemIndex : -1);
    text += ',';
  }
  return text;
}

void CharacterInventory::UpdateOtherInventory(std::string text) {
  ItemManager* catalog = Catalog();
  if (!catalog) return;
  // Compared with what is attached now, not with the last text received, so a model lost here
  // since then is attached again.
  if (text != GenStickerTextData()) {
    std::vector<std::string_view> entries = item_text::Split(text, ',');
    std::vector<int32_t> values(entries.size(), -1);
    // An empty entry means "leave this point as it is", unlike -1, which empties it. "4,,-1," puts
    // item 4 on the first point, skips the second and clears the third; the empty part after the
    // last comma is skipped too.
    std::vector<bool> present(entries.size(), false);
    // Every entry is checked before any point changes, so a refused text leaves the equipment
    // untouched.
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].empty()) continue;
      int32_t v = 0;
      if (!item_text::ParseInt32(entries[i], v) || (v != -1 && !catalog->GetItem(v))) {
        // The same refused text arriving again is not logged a second time.
        if (text != refusedStickerText_)
          world().log().Warning(
              fmt::format("Inventory of '{}': refused attachment text \"{}\": entry {} is not -1 or a catalog index",
                          gameObject().name, item_text::Clip(text), i));
        refusedStickerText_ = text;
        return;
      }
      values[i] = v;
      present[i] = true;
    }
    const CharacterSystem* owner = character.get();
    // The first-person view belongs to the local player; copies of other players' characters get
    // only the models on their points.
    bool showFirstPerson = (owner && owner->IsMine) || !NetworkRunning();
    // Entries beyond the last point are ignored, and points beyond the last entry keep what they
    // hold.
    for (size_t i = 0; i < entries.size() && i < itemStickers.size(); ++i) {
      ItemSticker* point = itemStickers[i].get();
      if (!present[i] || !point) continue;
      if (values[i] == -1) {
        RemoveStickerItem(point);
        continue;
      }
      // Not null here: the first loop already found this index in the catalog.
      ItemData* tmpl = catalog->GetItem(values[i]);
      if (showFirstPerson) AttachFPSItemView(tmpl->ItemFPS.get());
      AttachItem(point, tmpl->ItemEquip.get());
      // Attaching cleared the first-person view; put it back.
      if (showFirstPerson) AttachFPSItemView(tmpl->ItemFPS.get());
      // Restores the index that attaching reset to -1; without it the next comparison would see a
      // difference.
      point->ItemIndex = values[i];
    }
  }
  StickerTextData = std::move(text);
}

void CharacterInventory::UpdateOtherInventory(std::string text, const MessageInfo&) { UpdateOtherInventory(std::move(text)); }

}  // namespace gorrim
