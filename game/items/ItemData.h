#pragma once
// One kind of item. Every item template carries an ItemData; so does every copy of a
// template lying in the world (a world item). The catalog (ItemManager) gives templates
// their ItemID; two items are the same item when their ItemID strings are equal.
//
// A world item shows its name while the look ray keeps sending "GetInfo" (the flag is
// cleared every fixed step), and joins the using character's inventory on "Pickup":
//   1. no character or no inventory: nothing happens;
//   2. unless `ignore`: the inventory must accept Quantity units (AddItemTest), else the
//      copy stays where it is; then the units are added with NumTag and no shortcut;
//   3. SoundPickup plays at the copy's position;
//   4. the copy is removed (RemoveItem).
// A copy being removed answers no further "Pickup": on a client the host's removal takes a
// few frames, and a second use in that time must not give the item twice.
#include <cstdint>
#include <string>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace gorrim {

class CharacterSystem;
class FPSItemEquipment;
class ItemEquipment;
class NetworkView;

class ItemData : public Component {
 public:
  std::string ImageSprite;         // icon name for the inventory window and the HUD
  std::string ItemName;            // display name, shown over the world item
  std::string Description;         // tooltip text
  int32_t Price = 0;               // trade value
  bool Stack = true;               // true: any number share one slot; false: one slot per unit
  Ref<FPSItemEquipment> ItemFPS;   // first-person model when equipped; may be absent
  Ref<ItemEquipment> ItemEquip;    // third-person model when equipped; may be absent
  int32_t Quantity = 1;            // units a world copy gives when picked up
  int32_t NumTag = -1;             // per-unit extra number (a weapon's clip); -1 none
  AudioClipRef SoundPickup;        // played where the copy was picked up; may be empty
  std::string ItemID;              // set by the catalog
  Ref<NetworkView> networkViewer;  // this copy's network identity, found when created
  bool ignore = false;             // picking up removes the copy and adds nothing
  bool ShowInfo = false;           // draw the name this frame

  // "GetInfo": show the name until the next fixed step.
  void GetInfo() { ShowInfo = true; }
  // "Pickup": the pick-up described above.
  void Pickup(CharacterSystem* character);
  // Removes this world copy: offline here; on the host on every peer, with its buffered
  // calls; on a client by asking the host ("removeItem").
  void RemoveItem();

  // "GetData" from the copy's owner: the dropper's quantity and tag.
  void GetData(int32_t numtag, int32_t quantity);
  // "removeItem" from a client: the host puts the item in its copy of that player's
  // inventory (the host keeps every inventory's contents) and removes the copy everywhere.
  void removeItem(const MessageInfo& info);
  // The host's check of a player's "removeItem": the player's character stands within reach.
  const char* CheckRemoveItem(const MessageInfo& info);

  // The item's default text form, used in log lines: "Flask (ItemData FL0)".
  std::string ToString() const;

  void OnCreate() override;
  void OnStart() override;
  void OnFixedUpdate() override;
  void OnGui() override;

 private:
  bool removing_ = false;
};

}  // namespace gorrim
