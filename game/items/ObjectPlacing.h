#pragma once
// Marker of an object the player placed in a level: which catalog item it was built from
// and its own unique identifier. The object survives scene loads from its creation.
#include <string>

#include "engine/core/Component.h"

namespace gorrim {

class ItemData;

class ObjectPlacing : public Component {
 public:
  std::string ItemID;
  std::string ItemUID;

  void SetItemID(std::string id) { ItemID = std::move(id); }
  // Takes the identifier of `data`; nothing for null.
  void SetItemData(ItemData* data);
  void SetItemUID(std::string uid) { ItemUID = std::move(uid); }

  void OnCreate() override;
};

}  // namespace gorrim
