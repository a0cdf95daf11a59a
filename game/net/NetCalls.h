#pragma once
// Remote calls of the session, hosting and roster components.
#include "engine/core/Name.h"

namespace gorrim::netcalls {

inline constexpr Name kPlayerConnectedCallback = "PlayerConnectedCallback";
inline constexpr Name kUpdatePlayerInfo = "UpdatePlayerInfo";
inline constexpr Name kUpdateMyInfo = "UpdateMyInfo";
inline constexpr Name kPingTest = "PingTest";
inline constexpr Name kPingReceived = "PingReceived";

}  // namespace gorrim::netcalls
