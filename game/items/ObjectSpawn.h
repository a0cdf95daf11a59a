#pragma once
// Spawn marker of a placeable item. Where the player places something, the placing item
// creates this marker; on its first frame the marker creates the real placed object
// (`Item`, which carries an ObjectPlacing) and removes itself on every peer.
//
//   offline  the placed object is copied here
//   host     the placed object is created on every peer through the network in `Group`,
//            with a fresh ItemUID when none was given
//   client   nothing is created (the host's creation reaches this peer)
// The placed object is then sent "SetItemID" and "SetItemUID" with the marker's values.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gorrim {

class ObjectSpawn : public Component {
 public:
  std::string ItemID;    // stamped by the catalog, or set by "SetItemID"
  std::string ItemUID;   // unique identifier of the placed object
  Ref<GameObject> Item;  // template of the real placed object; may be absent
  int32_t Group = 2;     // network group of the placed object

  void SetItemID(std::string id) { ItemID = std::move(id); }
  void SetItemUID(std::string uid) { ItemUID = std::move(uid); }
  // "GenItemUID": ItemUID = a new unique identifier.
  void GenItemUID();
  // A new identifier of three upper-case hexadecimal numbers joined by "-": whole seconds
  // since 1970-01-01 08:00:00 UTC, the run time in microseconds, and a random number in
  // 0..999 999 999. For example "5F1A2B3C-1E8480-3B9AC9FF".
  std::string GetUniqueID();

  void OnStart() override;
};

}  // namespace gorrim
