#pragma once
// Named messages, remote calls, animation parameters and log lines of the use points, doors,
// drawers, held items and equipment models, declared once.
#include "engine/core/Name.h"
#include "engine/core/RemoteCall.h"

namespace gorrim {

// Remote calls of a door.
inline constexpr RemoteCall kAccessDoorRpc{"accessDoor", RpcFrom::Any};
inline constexpr RemoteCall kDoorUpdateRpc{"doorUpdate", RpcFrom::Host, RpcDelivery::State()};

// Methods reached by animation events.
inline constexpr Name kOnActionMethod = "OnAction";
inline constexpr Name kReloadCompleteMethod = "ReloadComplete";

// Animation parameters.
inline constexpr const char* kIsOpenParam = "IsOpen";
inline constexpr const char* kShootParam = "shoot";
inline constexpr const char* kShootTypeParam = "shoot_type";
inline constexpr const char* kReloadingParam = "reloading";

// Fixed diagnostic lines.
inline constexpr const char* kBoardedLine = "border";
inline constexpr const char* kUnlockedLine = "key";
inline constexpr const char* kFirstKeyLine = "dd";
inline constexpr const char* kUseItemLine = "Use item";

}  // namespace gorrim
