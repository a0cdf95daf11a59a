#include "game/scenario/SceneChange.h"

#include "engine/core/World.h"

namespace gorrim {

void SceneChange::Clean(World& world, std::string_view scene) {
  world.LoadScene(scene);
  // Destroying a parent takes its children with it; the children are still queued on their
  // own, which the world ignores once they are gone.
  for (GameObject* o : world.AllObjects())
    if (o->activeInHierarchy()) world.Destroy(o);
}

void SceneChange::Plain(World& world, std::string_view scene) { world.LoadScene(scene); }

bool SceneChange::Plain(World& world, int buildIndex) { return world.LoadScene(buildIndex); }

}  // namespace gorrim
