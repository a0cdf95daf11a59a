#pragma once
// The item catalog: the ordered list of item templates. When it is created it gives the
// template at index i the identifier Suffix + i ("FL0", "FL1", ...), and stamps the same
// identifier into the template's first-person item, its placing component's spawn marker
// and that marker's placed object. Identifiers depend only on the order of ItemsList.
//
// Every lookup scans ItemsList in index order and returns the first match; nothing is
// found (null or -1) for an unknown identifier or name, or an index outside the list.
// Identifiers are compared exactly (case-sensitive).
//
// Published in the registry as Fendrel::itemManager() (registered as "ItemManager").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/core/WeaponCatalog.h"

namespace gorrim {

class ItemData;
class World;

class ItemManager : public Component, public WeaponCatalog {
 public:
  std::vector<Ref<ItemData>> ItemsList;  // the catalog
  std::string Suffix = "FL";             // prefix of every identifier

  // The registry's catalog of `world`, or null.
  static ItemManager* Of(World& world);

  // Gives every template its identifier and stamps it into the parts that carry one.
  // Runs when the catalog is created; call again after changing ItemsList.
  void AssignIdentifiers();

  // Over the firearms of the catalog (their first-person parts).
  WeaponReach MostOfWeapons() const override;

  ItemData* GetItem(int32_t index) const;
  int32_t GetIndexByID(std::string_view itemID) const;
  int32_t GetIndexByName(std::string_view itemName) const;
  int32_t GetItemIndexByItemData(const ItemData* item) const;
  ItemData* GetItemDataByID(std::string_view itemID) const;
  ItemData* GetItemDataByName(std::string_view itemName) const;
  // The catalog template with the same ItemID as `item` (a template or a world copy): the
  // shared template itself, not a copy.
  ItemData* CloneItemData(const ItemData* item) const;
  // The template with that identifier (it takes an identifier, not an index).
  ItemData* CloneItemDataByIndex(std::string_view itemID) const;
  int32_t Count() const { return static_cast<int32_t>(ItemsList.size()); }

  // Network play only: placingObject. Offline nothing happens.
  void PlacingObject(const std::string& itemID, Vec3 position, Vec3 normal);
  // Creates the placeable's object template (group 2, through the network) at `position`,
  // with the template's own rotation turned so that its forward is `normal`. Nothing when
  // the identifier, the first-person item, its placing component or its template is missing.
  void placingObject(const std::string& itemID, Vec3 position, Vec3 normal);
  // The same lookup; the object is created at `position` and `rotation`: here offline, on
  // every peer (group 2) in network play. Returns this peer's copy, or null when nothing was
  // made. `itemUID` is not used here (the placed-object save hands it to the object itself).
  GameObject* DirectPlacingObject(const std::string& itemID, const std::string& itemUID, Vec3 position, Quat rotation);

  void OnCreate() override;

 private:
  GameObject* PlaceableTemplate(const std::string& itemID) const;
};

}  // namespace gorrim
