/*
 * Opens and closes the host's side of a session and looks after peers as they come and go.
 * StartServer opens the socket and, unless the game is local-only, registers it with the master
 * server. Each new peer is then sent its ID, the level and isActive, which GameManager sets once
 * the level has loaded.
 */
#include "game/net/GameServer.h"

#include <fmt/format.h>
#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/MasterServer.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/core/Fendrel.h"
#include "game/net/GameManager.h"
#include "game/net/NetCalls.h"
#include "game/net/PlayerManager.h"
#include "game/net/PlayersManager.h"

namespace gorrim {

std::string DeviceName() {
  // Zero-filled and passed one byte short, so the name stays terminated even if it is cut off.
  char buf[256] = {};
  if (gethostname(buf, sizeof buf - 1) != 0 || !buf[0]) return "device";
  return buf;
}

const char* DeviceTypeWord() { return "Desktop"; }

void GameServer::OnStart() {
  netView_ = gameObject().GetComponent<NetworkView>();
  MasterServer& ms = world().system<MasterServer>();
  if (!FacilitatorIP.empty()) facilitatorAddress = FacilitatorIP;
  // Applied after FacilitatorIP, so when both are set the master server's address wins for the
  // facilitator too. Empty addresses and negative ports leave the existing values alone.
  if (!MasterServerIP.empty()) {
    ms.ipAddress = MasterServerIP;
    facilitatorAddress = MasterServerIP;
  }
  if (MasterServerPort >= 0) ms.port = MasterServerPort;
  if (FacilitatorPort >= 0) facilitatorPort = FacilitatorPort;
}

void GameServer::StartServer() {
  // Peers that join before the level has loaded are told that no game is running.
  isActive = false;
  // A host learns whether it is behind NAT only from the master server, by registering
  // through its game socket (MasterServer::publicAddress), so every host that is not
  // local-only asks for introductions (hole punching); a client can still connect directly.
  UseNat = !LanOnly;
  std::string error;
  Network& net = world().system<Network>();
  if (!net.InitializeServer(MaxPlayer, Port, error, UseNat)) {
    world().log().Error("The server couldn't start: " + error);
    return;
  }
  if (!LanOnly) world().system<MasterServer>().RegisterHost(ServerName, "World " + DeviceName() + "  " + DeviceTypeWord(), "");
}

void GameServer::OnServerInitialized() {
  if (netView_)
    if (auto* gm = Fendrel::gameManager().get()) gm->PlayerID = std::to_string(netView_->owner());
  world().log().Info("Server initialized!");
}

void GameServer::OnMasterServerEvent(const MasterServerEvent& e) {
  if (e == MasterServerEvent::RegistrationSucceeded) world().log().Info("Server registered");
}

void GameServer::OnPlayerConnected(const int& peer) {
  Network& net = world().system<Network>();
  PeerInfo p = net.peerInfo(peer);
  world().log().Info(fmt::format("Player {}:{} is connected", p.ipAddress, p.port));
  if (!netView_) return;
  auto* gm = Fendrel::gameManager().get();
  // Goes to the new peer alone; its peer number, as text, becomes its PlayerID.
  netView_->RPC(netcalls::kPlayerConnectedCallback, peer, std::to_string(peer), gm ? gm->CurrentLevel : std::string(),
                int32_t(gm ? gm->lastLevelPrefix : 0), Fendrel::GameKeyVersion(), isActive);
}

void GameServer::OnPlayerDisconnected(const int& peer) {
  Network& net = world().system<Network>();
  net.RemoveRPCs(peer);
  net.DestroyPlayerObjects(peer);
  // The same text form of the peer number finds the character.
  if (auto* pm = Fendrel::playerManager().get()) pm->RemovePlayerCharacter(std::to_string(peer));
}

void GameServer::KillServer() {
  isActive = false;
  Network& net = world().system<Network>();
  // Stopping during a level load would otherwise leave the queue held and group 0 muted for the
  // next session.
  net.SetLevelPrefix(0);
  net.SetMessageQueueRunning(true);
  net.SetSendingEnabled(0, true);
  // The entry is withdrawn before the socket it was registered through closes.
  if (net.isServer()) world().system<MasterServer>().UnregisterHost();
  net.Disconnect(200);
  if (auto* players = Fendrel::playersManager().get()) players->ClearPlayers();
  world().log().Info("Kill Server");
}

void GameServer::PingTest(float time, const MessageInfo& info) {
  // The time goes back untouched, as only the sender can compare it with its own clock.
  if (netView_) netView_->RPC(netcalls::kPingReceived, info.sender, time);
}

}  // namespace gorrim
