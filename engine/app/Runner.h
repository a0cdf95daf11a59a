#pragma once
// Runs a world for the game executable: content, saved data, the first scene, the frame loop.
#include <functional>

#include "engine/app/AppOptions.h"
#include "engine/core/World.h"

namespace gorrim {

struct RunHooks {
  // Called once before the first scene is built (registers the game's component types).
  std::function<void()> registerTypes;
  // Called once after the first scene has run its first frame.
  std::function<void(World&)> started;
  // Called after every frame; return false to stop.
  std::function<bool(World&)> afterFrame;
  // Exit code when the run ends normally (e.g. a bot that missed a checkpoint).
  std::function<int(World&)> exitCode;
};

// Returns the process exit code: 0 after a normal run; 1 when content or the first scene
// cannot be loaded; 3 when the saved data cannot be opened (see --fresh-store).
int RunGame(const AppOptions& options, const RunHooks& hooks);

}  // namespace gorrim
