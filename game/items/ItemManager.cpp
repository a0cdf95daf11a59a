/*
 * Holds the item catalog: it stamps identifiers on the templates, finds templates by index,
 * identifier or name, and creates placed objects from them. AssignIdentifiers runs on creation and
 * must come before any lookup by identifier, since those compare the stamped strings. Lookups
 * return the shared templates themselves, never copies. Placement goes from an identifier to the
 * item's first-person model and on to the object that model places.
 */
#include "game/items/ItemManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "game/core/Fendrel.h"
#include "game/items/FPSItemEquipment.h"
#include "game/items/FPSItemPlacing.h"
#include "game/items/FPSItemThrow.h"
#include "game/items/FPSItemUsing.h"
#include "game/items/FPSWeaponEquipment.h"
#include "game/items/ItemData.h"
#include "game/items/ObjectPlacing.h"
#include "game/items/ObjectSpawn.h"

namespace gorrim {

namespace {
constexpr int kPlacedGroup = 2;
}  // namespace

// The accessor takes no world, so the scope selects the given one before the call.
ItemManager* ItemManager::Of(World& world) {
  World::Scope scope(world);
  return Fendrel::itemManager().get();
}

void ItemManager::OnCreate() { AssignIdentifiers(); }

// The identifier is Suffix plus the list position: with the suffix "FL", entry 3 becomes "FL3".
// Empty entries are skipped but still use up their number. Reordering the list therefore changes
// identifiers, which backpacks send between peers.
void ItemManager::AssignIdentifiers() {
  for (size_t i = 0; i < ItemsList.size(); ++i) {
    ItemData* item = ItemsList[i].get();
    if (!item) continue;
    std::string id = Suffix + std::to_string(i);
    item->ItemID = id;
    FPSItemEquipment* fps = item->ItemFPS.get();
    // An item without a first-person model keeps its identifier but has nothing to throw, use or
    // place.
    if (!fps) continue;
    fps->ItemID = id;
    // What a held item throws or leaves when used (a thrown key, a grenade) is created by the
    // player who uses it; clients may create those templates, within their creation cap.
    Network& net = world().system<Network>();
    if (auto* thrower = fps->gameObject().GetComponent<FPSItemThrow>(); thrower && thrower->Item)
      net.AllowClientInstantiate(thrower->Item->name);
    if (auto* user = fps->gameObject().GetComponent<FPSItemUsing>(); user && user->Item)
      net.AllowClientInstantiate(user->Item->name);
    // The model reference may point at a different equipment component, so the placing component
    // is also looked for on the same object.
    auto* placing = dynamic_cast<FPSItemPlacing*>(fps);
    if (!placing) placing = fps->gameObject().GetComponent<FPSItemPlacing>();
    if (!placing || !placing->Item) continue;
    // The identifier is passed on from the item to the marker and then to the object the marker
    // spawns, so all of them lead back to the same catalog entry.
    if (auto* spawn = placing->Item->GetComponent<ObjectSpawn>()) {
      spawn->ItemID = id;
      // A player places what it holds by creating the marker; the host turns it into the
      // placed object.
      net.AllowClientInstantiate(placing->Item->name);
      if (spawn->Item)
        if (auto* placed = spawn->Item->GetComponent<ObjectPlacing>()) placed->ItemID = id;
    }
  }
}

// Each maximum is taken on its own: weapons with damage 10 at distance 100 and damage 40 at
// distance 50 give 40 and 100, a pair neither weapon has. The result is an upper bound, not the
// values of one weapon.
WeaponReach ItemManager::MostOfWeapons() const {
  WeaponReach most;
  for (const Ref<ItemData>& item : ItemsList)
    if (item)
      if (auto* weapon = dynamic_cast<FPSWeaponEquipment*>(item->ItemFPS.get())) {
        most.damage = std::max(most.damage, weapon->Damage);
        most.distance = std::max(most.distance, weapon->Distance);
        most.penetrate = std::max(most.penetrate, weapon->MaxPenetrate);
      }
  return most;
}

// The range check also turns the -1 of a failed index lookup into null, which the lookups below
// rely on.
ItemData* ItemManager::GetItem(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return ItemsList[static_cast<size_t>(index)].get();
}

int32_t ItemManager::GetIndexByID(std::string_view itemID) const {
  for (size_t i = 0; i < ItemsList.size(); ++i)
    if (const ItemData* item = ItemsList[i].get(); item && item->ItemID == itemID) return static_cast<int32_t>(i);
  return -1;
}

// Display names need not be unique; the first match in list order wins.
int32_t ItemManager::GetIndexByName(std::string_view itemName) const {
  for (size_t i = 0; i < ItemsList.size(); ++i)
    if (const ItemData* item = ItemsList[i].get(); item && item->ItemName == itemName) return static_cast<int32_t>(i);
  return -1;
}

int32_t ItemManager::GetItemIndexByItemData(const ItemData* item) const { return item ? GetIndexByID(item->ItemID) : -1; }

ItemData* ItemManager::GetItemDataByID(std::string_view itemID) const { return GetItem(GetIndexByID(itemID)); }

ItemData* ItemManager::GetItemDataByName(std::string_view itemName) const { return GetItem(GetIndexByName(itemName)); }

// No copy is made: a world copy is traced by its identifier back to the catalog template, which
// callers share.
ItemData* ItemManager::CloneItemData(const ItemData* item) const { return item ? GetItemDataByID(item->ItemID) : nullptr; }

ItemData* ItemManager::CloneItemDataByIndex(std::string_view itemID) const { return GetItemDataByID(itemID); }

// Null when the item is unknown, has no first-person model, has no placing component, or that
// component has no object set.
GameObject* ItemManager::PlaceableTemplate(const std::string& itemID) const {
  ItemData* item = GetItemDataByID(itemID);
  if (!item || !item->ItemFPS) return nullptr;
  FPSItemEquipment* fps = item->ItemFPS.get();
  auto* placing = dynamic_cast<FPSItemPlacing*>(fps);
  if (!placing) placing = fps->gameObject().GetComponent<FPSItemPlacing>();
  return placing ? placing->Item.get() : nullptr;
}

// Does nothing offline; DirectPlacingObject is the variant that also creates objects there.
void ItemManager::PlacingObject(const std::string& itemID, Vec3 position, Vec3 normal) {
  if (world().system<Network>().isOffline()) return;
  placingObject(itemID, position, normal);
}

void ItemManager::placingObject(const std::string& itemID, Vec3 position, Vec3 normal) {
  GameObject* tmpl = PlaceableTemplate(itemID);
  if (!tmpl) return;
  // The turn is worked out before creation so that every peer creates the object already
  // facing the normal; turning the local copy afterwards would leave the others unturned.
  Quat rotation = tmpl->transform().rotation();
  // A normal shorter than about 1e-6 (squared, 1e-12) gives no usable direction, so the template's
  // own rotation stays.
  if (glm::dot(normal, normal) >= 1e-12f) rotation = math::LookRotation(normal, math::kUp);
  world().system<Network>().Instantiate(*tmpl, position, rotation, kPlacedGroup);
}

GameObject* ItemManager::DirectPlacingObject(const std::string& itemID, const std::string& /*itemUID*/, Vec3 position,
                                             Quat rotation) {
  GameObject* tmpl = PlaceableTemplate(itemID);
  if (!tmpl) return nullptr;
  Network& net = world().system<Network>();
  // Offline the object is created in the local world only; otherwise the network creates it, in
  // the same group as placingObject uses.
  if (net.isOffline()) return &world().Instantiate(*tmpl, position, rotation);
  return net.Instantiate(*tmpl, position, rotation, kPlacedGroup);
}

}  // namespace gorrim
