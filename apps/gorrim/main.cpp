// gorrim: the game executable. Windowed when a display is available, headless otherwise.
#include "engine/app/AppOptions.h"
#include "engine/app/Runner.h"
#include "game/GameTypes.h"
#include "game/core/Fendrel.h"
#include "game/core/GameManager.h"

using namespace gorrim;

int main(int argc, char** argv) {
  AppOptions options;
  int code = 0;
  if (ParseAppOptions(argc, argv, options, code) == ParseOutcome::Exit) return code;

  RunHooks hooks;
  hooks.registerTypes = [] { RegisterAllTypes(); };
  if (!options.play.empty()) {
    // The single-player road without a menu, once the landing scene has run its set-up.
    hooks.started = [level = options.play](World& world) {
      World::Scope scope(world);
      auto* gm = Fendrel::gameManager().get();
      if (!gm) {
        world.log().Error("--play needs a GameManager in the first scene; none was found.");
        return;
      }
      gm->CreateGame(level, false);
      gm->StartGame(level);
    };
  }
  return RunGame(options, hooks);
}
