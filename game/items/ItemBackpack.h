#pragma once
// A backpack lying in the world: a world item holding a list of slots. Picking it up moves
// every slot whose item exists into the picker's inventory (slots a full inventory refuses
// are lost with the backpack), then the backpack is removed.
//
// Its owner (the peer that created it) sends its contents once to the others when it starts
// ("GetItem" with the backpack content text: identifiers, counts and tags, each section a
// list of values followed by ","). A content text that is malformed (fewer than three
// sections, a count or tag list shorter than the identifier list, too many slots) is refused
// whole: nothing is added.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RemoteCall.h"
#include "game/items/ItemCollector.h"
#include "game/items/ItemData.h"

namespace gorrim {

class ItemBackpack : public ItemData {
 public:
  static constexpr RemoteCall kGetItemRpc{"GetItem", RpcFrom::Authority};
  static constexpr size_t kMaxSlots = 10000;

  std::vector<ItemCollectorPtr> Items;

  // Appends the slot (a copy) when its Active flag is set.
  void AddItem(const ItemCollector& collector);
  // Adds the slots of a content text; false (logged) when the text is refused.
  bool GetItem(std::string text);
  std::string ContentText() const;
  void Pickup(CharacterSystem* character);

  void OnStart() override;
};

}  // namespace gorrim
