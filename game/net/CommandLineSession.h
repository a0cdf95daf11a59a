#pragma once
// A networked session started from the command line (--host, --connect, --join-first):
// applies the name and the server settings to the session managers of the landing scene,
// hosts or joins, stops a client that cannot join (exit code 5 naming the address), logs a
// status line on request, and ends the session through the game's quit path when the run is
// stopped.
//
// A dedicated host (hosting headless) plays no character: nobody spawns on it, it runs no
// GUI passes (World::guiPasses: it has no screen), and it runs until it is stopped.
//
// Without --host, --connect or --join-first the player goes on from the menu, and only the
// master server (--master), the name (--name) and the status line (--status) apply: the
// lobby's games are registered with and listed by that master server.
#include <chrono>
#include <optional>
#include <string>

#include "engine/core/Ref.h"

namespace gorrim {

class GameServer;
class World;

class CommandLineSession {
 public:
  struct Settings {
    std::optional<int> hostPort;
    std::string connectAddress;
    int connectPort = 25000;
    bool joinFirst = false;
    std::string playerName;
    bool lanOnly = false;
    std::string masterAddress;
    int masterPort = 23466;
    std::optional<int> maxPlayers;
    std::string level = "sandbox";  // the level a host plays
    bool dedicated = false;
    double statusEvery = 0;
  };

  // Exit code of a client that could not join, or of a host whose server did not start.
  static constexpr int kJoinFailed = 5;

  explicit CommandLineSession(Settings s) : settings_(std::move(s)) {}

  // After the landing scene's first frame.
  void Start(World& world);
  // After every frame; false ends the run.
  bool AfterFrame(World& world);
  // The run was asked to stop: the session ends the way the in-game quit ends it.
  void Stop(World& world);
  int exitCode() const { return code_; }

  // One line on the session: this peer, the level, the roster and every character with its
  // position and hit points.
  static std::string StatusLine(World& world);

 private:
  enum class Phase { Idle, Listing, Connecting, Joined, Hosting, Failed };
  bool Fail(World& world, const std::string& why);
  std::string Target() const;
  double Elapsed() const;
  bool PickListedGame(World& world);
  // No session of its own: the menu's lobby starts one, if any.
  bool menuOnly() const;
  // The master server and the name, on the landing scene's session managers.
  void ApplyToLanding(World& world);

  Settings settings_;
  Phase phase_ = Phase::Idle;
  int code_ = 0;
  std::chrono::steady_clock::time_point since_;
  std::chrono::steady_clock::time_point lastStatus_;
  std::chrono::steady_clock::time_point lastRefresh_;
  Ref<GameServer> appliedTo_;
};

}  // namespace gorrim
