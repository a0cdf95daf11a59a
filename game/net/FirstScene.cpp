/*
 * Counts its own updates and, on the second, asks once for the configured scene unless a load, a
 * connection or a game in play came first.
 */
#include "game/net/FirstScene.h"

#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "game/core/Fendrel.h"
#include "game/net/GameManager.h"

namespace gorrim {

void FirstScene::OnCreate() { done_ = world().scenesLoaded() > 0; }

void FirstScene::OnUpdate() {
  // Deciding uses up the one chance, even when nothing is loaded.
  if (done_ || ++frames_ < 2) return;
  done_ = true;
  if (scene.empty() || world().loadPending()) return;
  const Network& net = world().system<Network>();
  if (!net.isOffline() || net.isConnecting()) return;
  if (const GameManager* gm = Fendrel::gameManager().get(); gm && gm->IsPlaying) return;
  world().LoadScene(scene);
}

}  // namespace gorrim
