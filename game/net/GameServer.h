#pragma once
// Turns this device into the host of a networked session: starts the server, registers the
// game with the master server (unless local-only), tells each joining peer which level to
// load, and cleans up after peers that leave.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/NetTypes.h"

namespace gorrim {

class NetworkView;

class GameServer : public Component {
 public:
  std::string ServerName = "FL_coop";  // game type games are registered and listed under
  int Port = 25000;
  int MaxPlayer = 32;
  std::string IPServer = "127.0.0.1";  // address for a direct connection
  std::string FacilitatorIP;
  std::string MasterServerIP;
  int MasterServerPort = 23466;
  int FacilitatorPort = 50005;
  bool LanOnly = false;
  bool UseNat = false;
  bool isActive = false;  // the host's level has loaded; joiners are told to load it

  void StartServer();
  void KillServer();

  void OnStart() override;
  void OnServerInitialized();
  void OnMasterServerEvent(const MasterServerEvent& e);
  void OnPlayerConnected(const int& peer);
  void OnPlayerDisconnected(const int& peer);
  // "PingTest": answers the sender with the same time.
  void PingTest(float time, const MessageInfo& info);

  // The facilitator endpoint the settings chose (kept for the transport; this build connects
  // directly and needs none).
  std::string facilitatorAddress;
  int facilitatorPort = 50005;

 private:
  Ref<NetworkView> netView_;
};

// Name of this device for the registered game name, and the device-type word.
std::string DeviceName();
const char* DeviceTypeWord();

}  // namespace gorrim
