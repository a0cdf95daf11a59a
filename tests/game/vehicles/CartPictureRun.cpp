// The game run behind the cart's wheel picture test: `--play training` with the game's own
// options, where a camera rides on the cart beside its front left wheel, level with the hub and
// looking at the tyre's outer face, and the window shows it in place of the player's view. The
// player still plays: the use key seats it, W drives, all through the window's input; only what
// the window shows is the rider's. Logged once the rider shows, for scripts that wait for it.
// Everything else (window, seed, frame count) is the executable's command line.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/PlayerView.h"
#include "game/core/Fendrel.h"
#include "game/net/PlayerManager.h"
#include "tests/game/PlayLevelRun.h"

using namespace gorrim;

int main(int argc, char** argv) {
  AppOptions options;
  RunHooks hooks;
  int code = 0;
  if (!test::PlayLevelRun(argc, argv, options, hooks, code)) return code;
  int frames = 0;
  bool riding = false;
  hooks.afterFrame = [&frames, &riding](World& world) {
    if (riding) return true;
    PlayerManager* players = Fendrel::playerManager().get();
    CharacterSystem* player = players ? players->playingCharacter.get() : nullptr;
    GameObject* cart = world.Find("Cart");
    if (!player || !cart || ++frames < 20) return true;
    // Left of the front left wheel (cart (-0.65, *, 0.75)), at its hub's height, turned to +X.
    GameObject& rider = world.CreateObject("Wheel Rider", &cart->transform());
    rider.transform().SetLocalPosition(Vec3(-2.3f, -0.35f, 0.75f));
    rider.transform().SetLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    Camera* camera = rider.AddComponent<Camera>();
    if (PlayerView* view = player->gameObject().GetComponent<PlayerView>()) view->SetEnabled(false);
    world.system<RenderSystem>().SetViewCamera(camera);
    world.log().Info("The picture run watches the cart's front left wheel");
    riding = true;
    return true;
  };
  return RunGame(options, hooks);
}
