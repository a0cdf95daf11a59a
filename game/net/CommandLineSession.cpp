#include "game/net/CommandLineSession.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/MasterServer.h"
#include "engine/net/Network.h"
#include "game/characters/CharacterSystem.h"
#include "game/core/Fendrel.h"
#include "game/net/GameClient.h"
#include "game/net/GameManager.h"
#include "game/net/GameServer.h"
#include "game/net/PlayerManager.h"
#include "game/net/PlayersManager.h"

namespace gorrim {

namespace {
using RealClock = std::chrono::steady_clock;
constexpr double kListRetrySeconds = 1.0;
}  // namespace

double CommandLineSession::Elapsed() const { return std::chrono::duration<double>(RealClock::now() - since_).count(); }

std::string CommandLineSession::Target() const {
  if (settings_.joinFirst) return fmt::format("the first game listed by {}:{}", settings_.masterAddress, settings_.masterPort);
  return fmt::format("{}:{}", settings_.connectAddress, settings_.connectPort);
}

bool CommandLineSession::Fail(World& world, const std::string& why) {
  world.log().Error(why);
  phase_ = Phase::Failed;
  code_ = kJoinFailed;
  return false;
}

bool CommandLineSession::menuOnly() const {
  return !settings_.hostPort && !settings_.joinFirst && settings_.connectAddress.empty();
}

void CommandLineSession::ApplyToLanding(World& world) {
  GameServer* server = Fendrel::gameServer().get();
  appliedTo_ = server;
  if (GameManager* gm = Fendrel::gameManager().get(); gm && !settings_.playerName.empty()) gm->UserName = settings_.playerName;
  if (settings_.masterAddress.empty()) return;
  // The server applied its settings at its first frame; the master server follows both.
  if (server) {
    server->MasterServerIP = settings_.masterAddress;
    server->MasterServerPort = settings_.masterPort;
  }
  MasterServer& ms = world.system<MasterServer>();
  ms.ipAddress = settings_.masterAddress;
  ms.port = settings_.masterPort;
}

void CommandLineSession::Start(World& world) {
  World::Scope scope(world);
  auto* gm = Fendrel::gameManager().get();
  auto* server = Fendrel::gameServer().get();
  auto* client = Fendrel::gameClient().get();
  since_ = lastStatus_ = RealClock::now();
  if (menuOnly()) {
    // The player goes on from the menu; the lobby's sessions use the chosen master server.
    ApplyToLanding(world);
    return;
  }
  if (!gm || !server || !client) {
    world.log().Error(
        "Network play needs the GameManager, GameServer and GameClient of the landing scene; the first scene has none.");
    phase_ = Phase::Failed;
    code_ = 1;
    return;
  }
  if (settings_.maxPlayers) server->MaxPlayer = *settings_.maxPlayers;
  server->LanOnly = settings_.lanOnly;
  ApplyToLanding(world);
  Network& net = world.system<Network>();
  if (settings_.hostPort) {
    server->Port = *settings_.hostPort;
    gm->CreateGame(settings_.level, true);
    if (!net.isServer()) {
      Fail(world, fmt::format("Could not host on port {}.", server->Port));
      return;
    }
    if (settings_.dedicated) {
      if (auto* pm = Fendrel::playerManager().get()) pm->ManualSpawn = pm->DisabledSpawn = true;
      // Nobody looks at a dedicated host and nobody points or types at it, so it skips the
      // GUI passes: every character's HUD, crosshair, inventory window and ammo label, the
      // captions and the status overlay draw for a screen that is not there. What those
      // hooks do besides drawing needs a player at this peer: their buttons, and the
      // player manager's spawn retry, which is off here (no character of its own).
      world.guiPasses = false;
    }
    gm->StartGame(settings_.level);
    world.log().Info(fmt::format("Hosting {} on port {}{}", settings_.level, net.player().port,
                                 settings_.dedicated ? " (dedicated: no character of its own)" : ""));
    phase_ = Phase::Hosting;
    return;
  }
  if (settings_.joinFirst) {
    gm->Refresh();
    lastRefresh_ = RealClock::now();
    phase_ = Phase::Listing;
    return;
  }
  if (!settings_.connectAddress.empty()) {
    server->IPServer = settings_.connectAddress;
    server->Port = settings_.connectPort;
    client->ServerSelected.reset();
    gm->CreateGame("", false);
    gm->OfflineMode = false;
    gm->StartGame("");
    phase_ = Phase::Connecting;
  }
}

bool CommandLineSession::PickListedGame(World& world) {
  auto* gm = Fendrel::gameManager().get();
  auto* client = Fendrel::gameClient().get();
  if (!gm || !client) return false;
  if (gm->gameList && !gm->gameList->empty()) {
    const HostData game = gm->gameList->front();
    world.log().Info(fmt::format("Joining \"{}\" at {}:{}, found on the master server", game.gameName,
                                 game.ip.empty() ? "" : game.ip.front(), game.port));
    gm->CreateGame("", false);
    gm->OfflineMode = false;
    client->GameSelected(game);
    gm->StartMultiplayerGame();
    since_ = RealClock::now();
    phase_ = Phase::Connecting;
    return true;
  }
  if (std::chrono::duration<double>(RealClock::now() - lastRefresh_).count() >= kListRetrySeconds) {
    gm->Refresh();  // the host may register after this client started
    lastRefresh_ = RealClock::now();
  }
  return false;
}

bool CommandLineSession::AfterFrame(World& world) {
  World::Scope scope(world);
  if (phase_ == Phase::Failed) return false;
  // Every landing scene brings new session managers (the menu's scenes end the previous
  // ones), whose server sets the master server from its own fields and whose controller reads
  // the stored name: the command line's choices hold.
  if (Fendrel::gameServer().get() != appliedTo_.get()) ApplyToLanding(world);
  auto* client = Fendrel::gameClient().get();
  const double timeout = client ? client->ConnectionTimeOut : 10.0;
  Network& net = world.system<Network>();
  if (phase_ == Phase::Listing && !PickListedGame(world) && Elapsed() > timeout)
    return Fail(world, fmt::format("Could not join {}: no game was listed within {} s.", Target(), timeout));
  if (phase_ == Phase::Connecting) {
    if (net.isClient()) {
      phase_ = Phase::Joined;
      world.log().Info(fmt::format("Joined {} as peer {}", Target(), net.localPeer()));
    } else if (!net.isConnecting()) {
      return Fail(world, fmt::format("Could not join {}: the connection failed.", Target()));
    } else if (Elapsed() > timeout) {
      net.Disconnect(0);
      return Fail(world, fmt::format("Could not join {}: no answer within {} s.", Target(), timeout));
    }
  }
  // From the menu the line starts with the lobby's network game.
  const bool quiet = menuOnly() && net.isOffline();
  if (settings_.statusEvery > 0 && !quiet &&
      std::chrono::duration<double>(RealClock::now() - lastStatus_).count() >= settings_.statusEvery) {
    lastStatus_ = RealClock::now();
    world.log().Info(StatusLine(world));
    // A client measures its round trip to the host for the next line ("PingTest").
    if (net.isClient() && client) client->PingRequest();
  }
  return true;
}

void CommandLineSession::Stop(World& world) {
  World::Scope scope(world);
  Network& net = world.system<Network>();
  if (!net.isServer() && !net.isClient() && !net.isConnecting()) return;
  if (auto* gm = Fendrel::gameManager().get()) gm->QuitGame();
  else net.Disconnect(200);
}

std::string CommandLineSession::StatusLine(World& world) {
  World::Scope scope(world);
  Network& net = world.system<Network>();
  const char* mode = net.isServer() ? "host" : net.isClient() ? "client" : "offline";
  std::string line = fmt::format("Status: {} peer {} in {};", mode, net.localPeer(), world.activeSceneName());
  if (auto* client = Fendrel::gameClient().get(); client && net.isClient())
    line += fmt::format(" ping {} ms;", static_cast<int>(client->Delay * 1000.0f + 0.5f));
  line += " roster";
  if (auto* players = Fendrel::playersManager().get())
    for (const PlayerData& p : players->PlayerList)
      line += fmt::format(" {}{}{}", p.ID, p.Name.empty() ? "" : "=" + p.Name, p.IsConnected ? "" : "(gone)");
  line += "; characters";
  for (CharacterSystem* c : world.FindObjectsOfType<CharacterSystem>()) {
    Vec3 p = c->transform().position();
    line += fmt::format(" {}@({:.2f},{:.2f},{:.2f}) hp {}", c->ID.empty() ? "?" : c->ID, p.x, p.y, p.z, c->HP);
  }
  return line;
}

}  // namespace gorrim
