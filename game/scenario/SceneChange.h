#pragma once
// The two ways the game's flow leaves a scene.
//
// Clean: the next scene is requested (it loads at the start of the next frame) and every
// object active at this moment is destroyed at the end of this frame, including the
// objects that survive scene loads: the registry's managers go too, so that the next scene
// starts its own session from scratch. Inactive survivors are left alone.
//
// Plain: only the request; objects that survive scene loads stay.
//
// A scene name the content does not hold is refused by the scene loader, which keeps the
// scene it has (for a clean change, minus the destroyed objects).
#include <string_view>

namespace gorrim {

class World;

class SceneChange {
 public:
  static void Clean(World& world, std::string_view scene);
  static void Plain(World& world, std::string_view scene);
  // By build index; false (logged by the world) when the build list has no such index.
  static bool Plain(World& world, int buildIndex);
};

}  // namespace gorrim
