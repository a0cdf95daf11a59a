#pragma once
// The start shared by the game's picture runs: the game's own command line, every type
// registered, and the --play level created and started once the first scene has run, as the
// game's --play does. A run adds its own frame hooks and then calls RunGame.
#include "engine/app/AppOptions.h"
#include "engine/app/Runner.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"
#include "game/core/Fendrel.h"
#include "game/net/GameManager.h"

namespace gorrim::test {

// Reads the command line into `options` and sets the hooks; false when the command line asks
// to stop at once (help, or a refused option), with the exit code in `code`.
inline bool PlayLevelRun(int argc, char** argv, AppOptions& options, RunHooks& hooks, int& code) {
  code = 0;
  if (ParseAppOptions(argc, argv, options, code) == ParseOutcome::Exit) return false;
  hooks.registerTypes = [] { RegisterAllTypes(); };
  hooks.started = [level = options.play](World&) {
    if (GameManager* gm = Fendrel::gameManager().get(); gm && !level.empty()) {
      gm->CreateGame(level, false);
      gm->StartGame(level);
    }
  };
  return true;
}

}  // namespace gorrim::test
