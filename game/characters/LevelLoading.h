#pragma once
// Whether a level is being loaded in a world: from the frame a load is requested until the
// new level's objects are built. Objects removed meanwhile belong to the level that goes, so
// they leave nothing behind (dead replacements, dropped loot).
#include "engine/core/World.h"

namespace gorrim {

class LevelLoading : public WorldSystem {
 public:
  explicit LevelLoading(World&) {}

  // Create the watcher before the first load that should be seen (components that ask call
  // Watch in OnCreate).
  static void Watch(World& world) { world.system<LevelLoading>(); }
  static bool InProgress(World& world) {
    const LevelLoading* self = world.findSystem<LevelLoading>();
    return world.loadPending() || (self && self->unloading_);
  }

  void OnSceneUnloading() override { unloading_ = true; }
  void OnSceneBuilt() override { unloading_ = false; }

 private:
  bool unloading_ = false;
};

}  // namespace gorrim
