// The game run behind the inventory picture test: `--play sandbox` with the game's own
// options, plus a bag for the player (three flasks on shortcut 1, key 1 without a shortcut)
// and the inventory opened with its key, E, once the player plays (logged, for scripts that
// wait for it). With GORRIM_PICTURE_STORAGE_BOX=D in the environment (D metres, above 0) the
// inventory stays closed and the game's storage box stands in the player's view instead, its
// centre D ahead at eye height, for a script to open with the use key. Everything else (window, screenshot, frame
// count) is the executable's command line.
#include <cmath>
#include <cstdlib>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/FPSController.h"
#include "engine/render/Camera.h"
#include "game/core/Fendrel.h"
#include "game/items/CharacterInventory.h"
#include "game/items/ItemManager.h"
#include "game/net/PlayerManager.h"
#include "tests/game/PlayLevelRun.h"

using namespace gorrim;

int main(int argc, char** argv) {
  AppOptions options;
  RunHooks hooks;
  int code = 0;
  if (!test::PlayLevelRun(argc, argv, options, hooks, code)) return code;
  int stage = 0;
  const char* boxSetting = std::getenv("GORRIM_PICTURE_STORAGE_BOX");
  const float boxAhead = boxSetting ? std::strtof(boxSetting, nullptr) : 0.0f;
  const bool storageBox = std::isfinite(boxAhead) && boxAhead > 0.0f;
  hooks.afterFrame = [&stage, storageBox, boxAhead](World& world) {
    world.system<UiSystem>();
    PlayerManager* players = Fendrel::playerManager().get();
    CharacterSystem* player = players ? players->playingCharacter.get() : nullptr;
    CharacterInventory* bag = CharacterInventory::Of(player);
    ItemManager* catalog = ItemManager::Of(world);
    if (stage == 0 && bag && catalog) {
      bag->AddItemByItemData(catalog->GetItem(1), 3, -1, 0);   // flask x3, shortcut 1
      bag->AddItemByItemData(catalog->GetItem(0), 1, -1, -1);  // key 1
      stage = 1;
    } else if (stage >= 1 && stage < 20 && ++stage == 20) {
      if (!storageBox) {
        world.system<Input>().TapKey(KeyCode::E);
        world.log().Info("The picture run opens the inventory");
      } else if (FPSController* fps = player ? player->gameObject().GetComponent<FPSController>() : nullptr;
                 fps && fps->FPSCamera) {
        const Transform& eye = fps->FPSCamera->transform();
        world.Instantiate("Storage_Box", eye.position() + eye.forward() * boxAhead);
        world.log().Info("The picture run puts a storage box ahead");
      }
    }
    return true;
  };
  return RunGame(options, hooks);
}
