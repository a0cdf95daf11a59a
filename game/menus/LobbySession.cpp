/*
 * Carries out the lobby's requests on the game manager, client, server and network, which it looks
 * up on every call. A session is first prepared (alone, hosted, or a join by list or address),
 * then started by EnterWorld. Poll is called each frame after that and compares the connecting
 * flag with its last value to notice a failed join. The only state kept here is that last value,
 * so each front end needs one lasting session object.
 */
#include "game/menus/LobbySession.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "game/core/Fendrel.h"
#include "game/net/GameClient.h"
#include "game/net/GameManager.h"
#include "game/net/GameServer.h"

namespace gorrim {

// Logs the reason and hands it back, so a refusal can be logged and returned in one statement.
std::string LobbySession::Refuse(std::string why) const {
  world_.log().Warning(why);
  return why;
}

bool LobbySession::LevelAvailable(const std::string& level) const {
  const SceneProvider* scenes = world_.sceneProvider();
  return !level.empty() && scenes && scenes->BuildIndexOf(level) >= 0;
}

std::string LobbySession::CheckLevel(const std::string& level) const {
  return LevelAvailable(level) ? std::string() : Refuse(fmt::format("The level \"{}\" is not in this build.", level));
}

std::string LobbySession::PlayAlone(const std::string& level) {
  GameManager* gm = Fendrel::gameManager().get();
  // Without a game manager the answer is empty, the same as success; a caller that must tell them
  // apart has to check for the manager itself.
  if (!gm) return {};
  if (std::string why = CheckLevel(level); !why.empty()) return why;
  gm->CreateGame(level, false);
  return {};
}

std::string LobbySession::Host(const std::string& level, std::optional<bool> lanOnly) {
  GameManager* gm = Fendrel::gameManager().get();
  if (!gm) return {};
  if (std::string why = CheckLevel(level); !why.empty()) return why;
  GameServer* server = Fendrel::gameServer().get();
  // An absent value leaves the server's setting alone; an explicit false still overwrites it.
  if (server && lanOnly) server->LanOnly = *lanOnly;
  // A server still running from an earlier visit to the player page would keep the port.
  if (world_.system<Network>().isServer() && server) server->KillServer();
  gm->CreateGame(level, true);
  // CreateGame's outcome is read from the network state: if this machine is not a server
  // afterwards, the start failed.
  if (server && !world_.system<Network>().isServer())
    return Refuse(fmt::format("The server could not be started on port {} (is it in use?).", server->Port));
  return {};
}

void LobbySession::FindGames() {
  if (GameManager* gm = Fendrel::gameManager().get()) gm->Refresh();
}

bool LobbySession::SelectHost(int index) {
  GameManager* gm = Fendrel::gameManager().get();
  GameClient* client = Fendrel::gameClient().get();
  // The list may have been replaced or emptied since it was drawn, so the index is checked against
  // the current one.
  if (!gm || !client || !gm->gameList || index < 0 || index >= static_cast<int>(gm->gameList->size())) return false;
  client->GameSelected((*gm->gameList)[static_cast<size_t>(index)]);
  // Offline mode must be off here, or EnterWorld would require the locally selected level to be in
  // the build although the host decides the level.
  gm->OfflineMode = false;
  return true;
}

void LobbySession::ConnectByAddress() {
  // Dropping the listed game is what makes the next join use the typed address.
  if (GameClient* client = Fendrel::gameClient().get()) client->ServerSelected.reset();
  if (GameManager* gm = Fendrel::gameManager().get()) gm->OfflineMode = false;
}

std::string LobbySession::EnterWorld(const std::string& level) {
  GameManager* gm = Fendrel::gameManager().get();
  if (!gm) return {};
  // Offline and hosting play the selected level; a joining client plays the host's.
  if (gm->OfflineMode || world_.system<Network>().isServer())
    if (std::string why = CheckLevel(level); !why.empty()) return why;
  gm->StartGame(level);
  // Recorded right after the start, so an attempt that fails before the next Poll is still noticed
  // as ended.
  wasConnecting_ = connecting();
  return {};
}

void LobbySession::Leave() {
  Network& net = world_.system<Network>();
  // A running server is shut down and the connecting flag is then not looked at; only a non-server
  // cancels an attempt.
  if (net.isServer()) {
    if (GameServer* server = Fendrel::gameServer().get()) server->KillServer();
  } else if (connecting()) {
    CancelConnecting();
  }
}

void LobbySession::CancelConnecting() {
  if (GameManager* gm = Fendrel::gameManager().get()) gm->ConnectingDeny();
  else world_.system<Network>().Disconnect(200);
  if (GameClient* client = Fendrel::gameClient().get()) client->isConnecting = false;
  // Forgetting the attempt keeps the next Poll from reporting this deliberate cancel as a failed
  // join.
  wasConnecting_ = false;
}

bool LobbySession::connecting() const {
  const GameClient* client = Fendrel::gameClient().get();
  return client && client->isConnecting;
}

// Reports on the change from connecting to not connecting, hence once per attempt: flags true,
// false, false give one line at the second call. The last value is updated before any return, so a
// successful join is not reported later either.
std::string LobbySession::Poll() {
  const bool now = connecting();
  const bool ended = wasConnecting_ && !now;
  wasConnecting_ = now;
  // A join that worked loads the host's level (or is in the session); anything else failed.
  if (!ended || world_.loadPending() || !world_.system<Network>().isOffline()) return {};
  return Refuse("Could not join the game.");
}

std::string LobbySession::HostCaption(const HostData& host) {
  std::string caption = host.gameName + " ";
  for (const std::string& ip : host.ip) caption += ip;
  return caption;
}

// The whole text must be consumed: "8080" gives 8080, while "80a" stops at the letter and fails.
// "0" and "70000" parse but fall outside the range, and a leading blank or plus sign is not
// accepted.
std::optional<int> LobbySession::ParsePort(std::string_view text) {
  int port = 0;
  const char* end = text.data() + text.size();
  const auto parsed = std::from_chars(text.data(), end, port);
  if (text.empty() || parsed.ec != std::errc() || parsed.ptr != end || port < 1 || port > 65535) return std::nullopt;
  return port;
}

}  // namespace gorrim
