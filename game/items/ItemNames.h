#pragma once
// Named messages and remote calls of the item components, each declared once.
#include "engine/core/MessageName.h"
#include "engine/core/RemoteCall.h"

namespace gorrim {

// Named messages (a character's look and use, "GetInfo" and "Pickup", are FPSRayActive's).
inline constexpr MessageName kSetItemID{"SetItemID"};
inline constexpr MessageName kSetItemUID{"SetItemUID"};
inline constexpr MessageName kGenItemUID{"GenItemUID"};

// Remote calls of a world item.
inline constexpr RemoteCall kGetData{"GetData", RpcFrom::Authority};
inline constexpr RemoteCall kRemoveItem{"removeItem", RpcFrom::Any};

// Remote calls of an inventory.
inline constexpr RemoteCall kAddItemSync{"addItemSync", RpcFrom::Host};
inline constexpr RemoteCall kRemoveItemSync{"removeItemSync", RpcFrom::Authority};
inline constexpr RemoteCall kPutCollector{"putCollector", RpcFrom::Authority};
// A client's drop: the host takes the units out of its copy of the inventory and creates
// the world copy (world items are the host's to create).
inline constexpr RemoteCall kDropItem{"dropItem", RpcFrom::Authority};
inline constexpr RemoteCall kUpdateOtherInventory{"UpdateOtherInventory", RpcFrom::Authority, RpcDelivery::State()};

}  // namespace gorrim
