// gorrim: the game executable. Windowed when a display is available, headless otherwise.
#include "engine/app/AppOptions.h"
#include "engine/app/Runner.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"
#include "game/bots/BotPlayer.h"
#include "game/bots/BotRoutes.h"
#include "game/core/Fendrel.h"
#include "game/net/CommandLineSession.h"
#include "game/net/FirstScene.h"
#include "game/net/GameManager.h"

#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace gorrim;

namespace {

// "--bot NAME" (or "--bot=NAME") is taken out of the command line before the common options
// are read: the scripted player belongs to the game, not to the runner. Returns false, with
// the reason printed, for a missing or unknown route name.
bool TakeBotOption(int& argc, char** argv, std::unique_ptr<BotPlayer>& bot) {
  std::vector<char*> kept;
  std::string name;
  bool given = false;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strcmp(argv[i], "--bot") == 0) {
      given = true;
      if (i + 1 < argc) name = argv[++i];
    } else if (i > 0 && std::strncmp(argv[i], "--bot=", 6) == 0) {
      given = true;
      name = argv[i] + 6;
    } else {
      kept.push_back(argv[i]);
    }
  }
  if (!given) return true;
  std::string names;
  for (const std::string& n : BotRoutes::Names()) names += (names.empty() ? "" : ", ") + n;
  auto route = BotRoutes::Make(name);
  if (!route) {
    std::cerr << "gorrim: --bot needs a route name (" << names << ")" << (name.empty() ? std::string() : ", not \"" + name + "\"")
              << "\n";
    return false;
  }
  bot = std::make_unique<BotPlayer>(std::move(*route));
  argc = static_cast<int>(kept.size());
  for (int i = 0; i < argc; ++i) argv[i] = kept[static_cast<size_t>(i)];
  return true;
}

// The command line chose the road (--play, a network game): the landing scene does not go
// on to its first scene (the menu).
void KeepOffTheMenu(World& world) {
  for (FirstScene* f : world.FindObjectsOfType<FirstScene>()) f->SetEnabled(false);
}

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<BotPlayer> bot;
  if (!TakeBotOption(argc, argv, bot)) return 2;
  AppOptions options;
  int code = 0;
  if (ParseAppOptions(argc, argv, options, code) == ParseOutcome::Exit) {
    if (code == 0 && argc > 1 && std::strcmp(argv[1], "--help") == 0)
      std::cout << "\nScripted player:\n  --bot NAME                  Play a route from the menu (house, basement); exit 0 when\n"
                   "                              every checkpoint is reached, 4 naming the missed one otherwise\n";
    return code;
  }

  RunHooks hooks;
  hooks.registerTypes = [] { RegisterAllTypes(); };
  std::unique_ptr<CommandLineSession> session;
  // A run from the menu may still name the master server the lobby uses, the player's name
  // and the status line.
  const bool menuSession = !options.networked() && options.play.empty() && !bot &&
                           (!options.masterAddress.empty() || !options.playerName.empty() || options.statusEvery > 0);
  if (options.networked() || menuSession) {
    if (bot) {
      std::cerr << "gorrim: --bot plays alone; it cannot be combined with --host, --connect or --join-first\n";
      return 2;
    }
    CommandLineSession::Settings s;
    s.hostPort = options.hostPort;
    s.connectAddress = options.connectAddress;
    s.connectPort = options.connectPort;
    s.joinFirst = options.joinFirst;
    s.playerName = options.playerName;
    s.lanOnly = options.lanOnly;
    s.masterAddress = options.masterAddress;
    s.masterPort = options.masterPort;
    s.maxPlayers = options.maxPlayers;
    if (!options.play.empty()) s.level = options.play;
    s.dedicated = options.hosting() && options.headless;
    s.statusEvery = options.statusEvery;
    session = std::make_unique<CommandLineSession>(std::move(s));
    hooks.started = [&session, menuSession](World& world) {
      if (!menuSession) KeepOffTheMenu(world);
      session->Start(world);
    };
    hooks.afterFrame = [&session](World& world) { return session->AfterFrame(world); };
    hooks.stop = [&session](World& world) { session->Stop(world); };
    hooks.exitCode = [&session](World&) { return session->exitCode(); };
  } else if (!options.play.empty()) {
    // The single-player road without a menu, once the landing scene has run its set-up.
    hooks.started = [level = options.play](World& world) {
      World::Scope scope(world);
      KeepOffTheMenu(world);
      auto* gm = Fendrel::gameManager().get();
      if (!gm) {
        world.log().Error("--play needs a GameManager in the first scene; none was found.");
        return;
      }
      gm->CreateGame(level, false);
      gm->StartGame(level);
    };
  }
  if (bot) {
    // The routes start in the game's menu.
    if (options.scene.empty()) options.scene = "mainmenu";
    // A scripted player neither starts from the player's saved progress nor leaves its own
    // in the player's store; with --data-dir it uses that folder (the tests check the store).
    if (options.dataDir.empty()) options.memoryStore = true;
    hooks.afterFrame = [&bot](World& world) { return bot->AfterFrame(world); };
    hooks.exitCode = [&bot](World& world) {
      bot->Report(world);
      return bot->ExitCode();
    };
  }
  return RunGame(options, hooks);
}
