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
  // Called once when the run is asked to stop (SIGINT, SIGTERM) or reaches its --frames or
  // --seconds: the game ends its session
  // here (a host leaves the master server, a client says goodbye). A few frames follow so
  // that the goodbyes go out, then the run ends as usual.
  std::function<void(World&)> stop;
  // Exit code when the run ends normally (e.g. a bot that missed a checkpoint).
  std::function<int(World&)> exitCode;
};

// A headless networked run (AppOptions::networked) keeps to real time, one frame per 1/60 s,
// like the windowed peers it plays with; other headless runs go as fast as they can.
// Returns the process exit code: 0 after a normal run; 1 when content or the first scene
// cannot be loaded; 3 when the saved data cannot be opened (see --fresh-store).
int RunGame(const AppOptions& options, const RunHooks& hooks);

}  // namespace gorrim
