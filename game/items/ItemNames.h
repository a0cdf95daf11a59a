#pragma once
// Named messages and remote calls of the item components, declared once.
#include "engine/core/Name.h"

namespace gorrim {

// Named messages.
inline constexpr Name kGetInfo = "GetInfo";
inline constexpr Name kPickup = "Pickup";
inline constexpr Name kSetItemID = "SetItemID";
inline constexpr Name kSetItemUID = "SetItemUID";
inline constexpr Name kGenItemUID = "GenItemUID";

// Remote calls of a world item.
inline constexpr Name kGetData = "GetData";
inline constexpr Name kRemoveItem = "removeItem";

// Remote calls of an inventory.
inline constexpr Name kAddItemSync = "addItemSync";
inline constexpr Name kRemoveItemSync = "removeItemSync";
inline constexpr Name kPutCollector = "putCollector";
// A client's drop: the host takes the units out of its copy of the inventory and creates
// the world copy (world items are the host's to create).
inline constexpr Name kDropItem = "dropItem";
inline constexpr Name kUpdateOtherInventory = "UpdateOtherInventory";
inline constexpr Name kUpdateAnimation = "updateAnimation";

}  // namespace gorrim
