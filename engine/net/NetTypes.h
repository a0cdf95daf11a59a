#pragma once
// Small value types shared by the network facade and its callers.
#include <cstdint>
#include <string>
#include <vector>

namespace gorrim {

// Where a remote call goes. A call to one peer uses the RPC overload taking a peer number.
enum class RpcTarget : uint8_t {
  Server = 0,          // the host only (runs at once when the host sends it)
  Others = 1,          // every peer except the sender
  All = 2,             // every peer; runs on the sender at once
  OthersBuffered = 3,  // as Others, and replayed to peers that join later
  AllBuffered = 4,     // as All, and replayed to peers that join later
};

namespace net {
// The target byte of a remote call to one peer (after the RpcTarget values on the wire).
inline constexpr uint8_t kToPeer = 5;
}  // namespace net

enum class NetworkMode : uint8_t { Offline, Server, Client };

// Argument of OnDisconnectedFromServer.
enum class DisconnectReason : uint8_t {
  Disconnected = 0,    // this peer or the host closed the connection
  LostConnection = 1,  // the link timed out
};

// Argument of OnMasterServerEvent.
enum class MasterServerEvent : uint8_t {
  RegistrationSucceeded,
  RegistrationFailedGameName,  // empty game name
  RegistrationFailedGameType,  // empty game type
  RegistrationFailedNoServer,  // this peer is not running a server
  HostListReceived,
};

// What is known about a connected peer (or, for the local peer, about this end).
struct PeerInfo {
  int peer = -1;
  std::string ipAddress;
  int port = 0;
  std::string guid;
};

// One game in a master server's list.
struct HostData {
  std::string gameType;
  std::string gameName;
  std::string comment;
  std::vector<std::string> ip;
  int port = 0;
  int connectedPlayers = 0;
  int playerLimit = 0;
  bool useNat = false;
  std::string guid;
};

}  // namespace gorrim
