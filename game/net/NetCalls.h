#pragma once
// Remote calls of the session, hosting and roster components.
#include "engine/core/RemoteCall.h"

namespace gorrim::netcalls {

inline constexpr RemoteCall kPlayerConnectedCallback{"PlayerConnectedCallback", RpcFrom::Host};
inline constexpr RemoteCall kUpdatePlayerInfo{"UpdatePlayerInfo", RpcFrom::Any};
inline constexpr RemoteCall kUpdateMyInfo{"UpdateMyInfo", RpcFrom::Any};
inline constexpr RemoteCall kPingTest{"PingTest", RpcFrom::Any};
inline constexpr RemoteCall kPingReceived{"PingReceived", RpcFrom::Host};

}  // namespace gorrim::netcalls
