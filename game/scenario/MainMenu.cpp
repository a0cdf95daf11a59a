#include "game/scenario/MainMenu.h"

#include "engine/core/World.h"
#include "game/scenario/SceneChange.h"

namespace gorrim {

// The integer `level` selects the build-index overload, whose false result on a refused index is
// dropped here.
void MainMenu::startGame() { SceneChange::Plain(world(), level); }

void MainMenu::exitGame() { world().Quit(); }

}  // namespace gorrim
