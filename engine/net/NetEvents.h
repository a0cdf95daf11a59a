#pragma once
// The named messages the network layer sends to scene objects. Every one is delivered
// between frames (at the start of a frame, while the network is polled) to every active
// scene object, except OnNetworkInstantiate, which goes to the new object only.
//
//   OnServerInitialized        ()                      host, after InitializeServer succeeded
//   OnPlayerConnected          (int peer)              host, a client has joined
//   OnPlayerDisconnected       (int peer)              host, a client has left or was dropped
//   OnConnectedToServer        ()                      client, the host has accepted it
//   OnDisconnectedFromServer   (DisconnectReason)      client; also the host after Disconnect()
//   OnFailedToConnect          (std::string error)     client, the connection attempt failed
//   OnNetworkInstantiate       (MessageInfo)           the object just made by networked creation
//   OnMasterServerEvent        (MasterServerEvent)     master-server answers
//   OnFailedToConnectToMasterServer (std::string error) the error names the address that failed
#include "engine/core/MessageName.h"

namespace gorrim::net {

inline constexpr MessageName kOnServerInitialized{"OnServerInitialized"};
inline constexpr MessageName kOnPlayerConnected{"OnPlayerConnected"};
inline constexpr MessageName kOnPlayerDisconnected{"OnPlayerDisconnected"};
inline constexpr MessageName kOnConnectedToServer{"OnConnectedToServer"};
inline constexpr MessageName kOnDisconnectedFromServer{"OnDisconnectedFromServer"};
inline constexpr MessageName kOnFailedToConnect{"OnFailedToConnect"};
inline constexpr MessageName kOnNetworkInstantiate{"OnNetworkInstantiate"};
inline constexpr MessageName kOnMasterServerEvent{"OnMasterServerEvent"};
inline constexpr MessageName kOnFailedToConnectToMasterServer{"OnFailedToConnectToMasterServer"};

}  // namespace gorrim::net
