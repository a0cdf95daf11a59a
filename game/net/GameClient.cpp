/*
 * Runs the client's side of a connection, driven mostly by network events and RPCs that the
 * registration table at the end binds to methods. An attempt leads to OnConnectedToServer, then
 * the host's callback hands over the player ID and the level, and from then on the update reports
 * the local player. When the connection ends, leaving_ and joined_ decide whether the player is
 * told why, through a ConnectionNotice that outlives this object. The same clean-up also puts the
 * network state back to what a new session expects.
 */
#include "game/net/GameClient.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/net/NetEvents.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Fendrel.h"
#include "game/net/GameManager.h"
#include "game/net/GameServer.h"
#include "game/net/NetCalls.h"
#include "game/net/PlayersManager.h"

namespace gorrim {

void GameClient::OnStart() { netView_ = gameObject().GetComponent<NetworkView>(); }

void GameClient::AttemptConnectToServer() {
  if (auto* players = Fendrel::playersManager().get()) players->ClearPlayers();
  Network& net = world().system<Network>();
  std::string name, address, error;
  int port = 0;
  if (ServerSelected) {
    name = ServerSelected->gameName;
    address = ServerSelected->ip.empty() ? std::string() : ServerSelected->ip.front();
    port = ServerSelected->port;
  } else if (auto* server = Fendrel::gameServer().get()) {
    // Without a picked game, the target is the address and port held by the GameServer component,
    // and the address doubles as the name in the log.
    name = address = server->IPServer;
    port = server->Port;
  }
  // An earlier Disconnect may have left this set; cleared here, so that losing the new connection
  // is explained to the player.
  leaving_ = false;
  // A listed game is joined through its entry: its address and port, and its NAT data.
  const bool started = ServerSelected ? net.Connect(*ServerSelected, error) : net.Connect(address, port, error);
  if (!started) world().log().Error("Connecting failed: " + error);
  isConnecting = true;
  timeConnecting_ = world().time();
  world().log().Info("Connecting to : " + name);
}

void GameClient::Disconnect() {
  leaving_ = true;
  world().system<Network>().Disconnect(200);
  ServerSelected.reset();
}

// Sends the local clock to the host, whose PingTest returns it unchanged to PingReceived. Both
// readings come from this peer's clock, so the two machines need not agree on the time.
void GameClient::PingRequest() {
  if (netView_) netView_->RPC(netcalls::kPingTest, RpcTarget::Server, world().time());
}

void GameClient::OnUpdate() {
  // Only the flag is dropped here. With the default of 10, an attempt begun at 30 s stops counting
  // as connecting on the first frame after 40 s.
  if (isConnecting && world().time() > timeConnecting_ + ConnectionTimeOut) isConnecting = false;
  auto* gm = Fendrel::gameManager().get();
  if (netView_ && gm && gm->IsPlaying && world().system<Network>().isClient()) {
    // Sent when it changes and once a second, not every frame: the host keeps the entry.
    std::string report = gm->PlayerID + '\n' + gm->UserName + '\n' + gm->Team;
    if (infoPacer_.Due(world().time(), report != sentInfo_)) {
      netView_->RPC(netcalls::kUpdateMyInfo, RpcTarget::Server, gm->PlayerID, gm->UserName, gm->Team, true);
      // Moves on only with a send, so a change that the pacer holds back still counts as a change
      // on the next frame.
      sentInfo_ = std::move(report);
    }
  }
}

// The local list gets this player's data under "0" for now; the ID the host knows this peer by
// arrives with PlayerConnectedCallback.
void GameClient::OnConnectedToServer() {
  world().log().Info("Connected to server!");
  joined_ = true;
  if (auto* players = Fendrel::playersManager().get()) {
    auto* gm = Fendrel::gameManager().get();
    players->UpdatePlayerInfo("0", 0, 0, gm ? gm->UserName : "", gm ? gm->Team : "", Fendrel::GameKeyVersion(), true);
  }
  isConnecting = false;
}

// Called by the host's GameServer::OnPlayerConnected. The ID is kept in any case, but a level is
// loaded only when the host is in play and both sides have the same key version. IsPlaying is set
// before the load, because GameManager::OnSceneLoaded spawns the character only while it is true.
// The level prefix is the host's, so both ends use the same one.
void GameClient::PlayerConnectedCallback(std::string playerID, std::string playingLevel, int32_t levelprefix, std::string gameKey,
                                         bool isPlaying) {
  world().log().Info("Callback from server !!");
  auto* gm = Fendrel::gameManager().get();
  if (!gm) return;
  gm->IsPlaying = isPlaying;
  gm->PlayerID = playerID;
  if (!isPlaying || gameKey != Fendrel::GameKeyVersion()) return;
  gm->StartLoadLevel(playingLevel, levelprefix);
  if (netView_)
    netView_->RPC(netcalls::kUpdatePlayerInfo, RpcTarget::Server, playerID, int32_t(0), int32_t(0), gm->UserName, gm->Team,
                  Fendrel::GameKeyVersion(), true);
}

void GameClient::OnFailedToConnect(const std::string& error) {
  isConnecting = false;
  world().log().Warning("Could not connect: " + error);
}

void GameClient::OnDisconnectedFromServer(const DisconnectReason& reason) {
  // A session that ended without this peer asking for it tells the player why, on the page
  // the player comes back to.
  std::string why;
  // All of these must hold: the peer had really joined, did not leave by itself, and has no new
  // session or attempt under way. A failed join therefore gives no notice here.
  if (joined_ && !leaving_ && world().system<Network>().isOffline() && !world().system<Network>().isConnecting())
    why = reason == DisconnectReason::LostConnection ? "The connection to the host was lost: it stopped answering."
                                                     : "The host ended the session.";
  leaving_ = false;
  joined_ = false;
  if (!why.empty()) {
    world().log().Warning(why);
    // The notice needs an object of its own, since this one may be destroyed a few lines below.
    GameObject& notice = world().CreateObject("Connection Notice");
    notice.AddComponent<ConnectionNotice>()->Text = why;
  }
  if (auto* gm = Fendrel::gameManager().get()) {
    gm->ClearNetworkObjects();
    // With this false, a controller that later replaces this one takes over nothing from the ended
    // game (GameManager::SettleWithSurvivor).
    gm->IsPlaying = false;
  }
  std::string landing = prefs::GetString("landingpage", "");
  // Already on the landing page, the managers stay for another try. Otherwise this object goes
  // with the level, yet the lines below still use its members, so they rely on Destroy not freeing
  // it at once.
  if (world().activeSceneName() != landing) {
    world().LoadScene(landing);
    world().Destroy(&gameObject());
  }
  Network& net = world().system<Network>();
  // A connection lost in the middle of GameManager::SceneLoadLevel leaves the message queue
  // stopped and group 0 muted, and the routine may never resume to undo that. These calls restore
  // both, and the prefix.
  net.SetLevelPrefix(0);
  net.SetMessageQueueRunning(true);
  net.SetSendingEnabled(0, true);
  ServerSelected.reset();
  isConnecting = false;
  world().log().Info("Disconnected from server!");
}

void GameClient::PingReceived(float time) {
  // Sent at 12.50 s and back at 12.58 s gives a Delay of 0.08.
  Delay = world().time() - time;
  world().log().Info(fmt::format("{}", Delay));
}

void ConnectionNotice::OnCreate() { world().DontDestroyOnLoad(gameObject()); }

void ConnectionNotice::OnUpdate() {
  // The time runs from the first update, not from creation; -1 means not started. First updated at
  // 20 s, the default notice goes after 28 s.
  if (shownSince_ < 0) shownSince_ = world().time();
  if (world().time() > shownSince_ + Seconds) world().Destroy(&gameObject());
}

void ConnectionNotice::ShownByPage() { shownByPageFrame_ = world().clock().frameCount; }

// The stamp counts only for the frame it was made in: a page that stops calling ShownByPage gets
// the box back on the next frame. The initial all-ones value matches no real frame, so an
// unclaimed notice draws.
bool ConnectionNotice::DrawsBox() const { return shownByPageFrame_ != world().clock().frameCount; }

void ConnectionNotice::OnGui() {
  if (!DrawsBox()) return;
  // Over whatever the landing page draws, before or after it.
  Gui& g = gui::System();
  const int depth = g.depth;
  g.depth = -100;
  // A copy, so the changes below do not reach the skin's own box style.
  GuiStyle style = gui::skin().box;
  style.fontSize = 18;
  style.textColor = Color::White();
  style.alignment = TextAnchor::MiddleCenter;
  const float w = 640, h = 60;
  // Centred across, a fifth of the way down: on a 1280 by 720 screen the box starts at x 320, y
  // 144.
  gui::System().Box(
      Rect((static_cast<float>(gui::ScreenWidth()) - w) * 0.5f, static_cast<float>(gui::ScreenHeight()) * 0.2f, w, h), Text,
      style);
  g.depth = depth;
}

// The netcalls names used here are the ones the senders pass to RPC, so a handler and its callers
// must keep the same constant and argument list. The two player-record calls also name a Check
// function beside their handler.
void RegisterNetSessionTypes() {
  auto& r = TypeRegistry::Global();
  r.Register<PlayersManager>("PlayersManager")
      .Field("PlayerList", &PlayersManager::PlayerList)
      .Rpc<&PlayersManager::RpcUpdatePlayerInfo, &PlayersManager::CheckUpdatePlayerInfo>(netcalls::kUpdatePlayerInfo)
      .Rpc<&PlayersManager::RpcUpdateMyInfo, &PlayersManager::CheckUpdateMyInfo>(netcalls::kUpdateMyInfo)
      .Message<&PlayersManager::OnPlayerConnected>(net::kOnPlayerConnected);
  r.Register<GameServer>("GameServer")
      .Field("ServerName", &GameServer::ServerName)
      .Field("Port", &GameServer::Port)
      .Field("MaxPlayer", &GameServer::MaxPlayer)
      .Field("IPServer", &GameServer::IPServer)
      .Field("FacilitatorIP", &GameServer::FacilitatorIP)
      .Field("MasterServerIP", &GameServer::MasterServerIP)
      .Field("MasterServerPort", &GameServer::MasterServerPort)
      .Field("FacilitatorPort", &GameServer::FacilitatorPort)
      .Field("LanOnly", &GameServer::LanOnly)
      .Field("UseNat", &GameServer::UseNat)
      .Field("isActive", &GameServer::isActive)
      .Method<&GameServer::StartServer>("StartServer")
      .Method<&GameServer::KillServer>("KillServer")
      .Message<&GameServer::OnServerInitialized>(net::kOnServerInitialized)
      .Message<&GameServer::OnMasterServerEvent>(net::kOnMasterServerEvent)
      .Message<&GameServer::OnPlayerConnected>(net::kOnPlayerConnected)
      .Message<&GameServer::OnPlayerDisconnected>(net::kOnPlayerDisconnected)
      .Rpc<&GameServer::PingTest>(netcalls::kPingTest);
  r.Register<ConnectionNotice>("ConnectionNotice")
      .Field("Text", &ConnectionNotice::Text)
      .Field("Seconds", &ConnectionNotice::Seconds);
  r.Register<GameClient>("GameClient")
      .Field("ConnectionTimeOut", &GameClient::ConnectionTimeOut)
      .Field("isConnecting", &GameClient::isConnecting)
      .Field("Delay", &GameClient::Delay)
      .Method<&GameClient::AttemptConnectToServer>("AttemptConnectToServer")
      .Method<&GameClient::Disconnect>("Disconnect")
      .Method<&GameClient::PingRequest>("PingRequest")
      .Message<&GameClient::OnConnectedToServer>(net::kOnConnectedToServer)
      .Message<&GameClient::OnDisconnectedFromServer>(net::kOnDisconnectedFromServer)
      .Message<&GameClient::OnFailedToConnect>(net::kOnFailedToConnect)
      .Rpc<&GameClient::PlayerConnectedCallback>(netcalls::kPlayerConnectedCallback)
      .Rpc<&GameClient::PingReceived>(netcalls::kPingReceived);
}

}  // namespace gorrim
