/*
 * Runs the route's current step once per call and turns the outcome into progress, log lines and
 * the end of the run. A negative stepStart_ means the step's clock has not started; the step's
 * first call sets it, so that call sees zero elapsed seconds.
 */
#include "game/bots/BotPlayer.h"

#include <fmt/format.h>

#include "engine/core/World.h"

namespace gorrim {

bool BotPlayer::AfterFrame(World& world) {
  World::Scope scope(world);
  if (!started_) {
    started_ = true;
    world.log().Info(fmt::format("Bot {}: {}", route_.name, route_.summary));
  }
  if (failed_ || finished()) return false;
  const double now = world.clock().frameTime;
  if (stepStart_ < 0) stepStart_ = now;
  const BotStep& step = route_.steps[next_];
  const float elapsed = static_cast<float>(now - stepStart_);
  if (step.run(world, elapsed)) {
    // Advancing first makes the logged number count from 1; step still refers to the one just
    // completed.
    ++next_;
    stepStart_ = -1;
    world.log().Info(fmt::format("Bot {}: checkpoint {}/{} '{}' reached at {:.1f} s", route_.name, next_, route_.steps.size(),
                                 step.checkpoint, now));
    if (finished()) {
      world.log().Info(fmt::format("Bot {}: every checkpoint reached", route_.name));
      reported_ = true;
      return false;
    }
    return true;
  }
  // Tested after the step has run, so a checkpoint reached on the frame that passes the limit
  // still counts.
  if (elapsed > step.timeout) {
    failed_ = true;
    Report(world);
    return false;
  }
  return true;
}

void BotPlayer::Report(World& world) {
  if (reported_) return;
  reported_ = true;
  if (finished()) return;
  const BotStep& step = route_.steps[next_];
  const double since = stepStart_ < 0 ? 0.0 : world.clock().frameTime - stepStart_;
  world.log().Error(fmt::format("Bot {}: missed checkpoint '{}' after {:.1f} s", route_.name, step.checkpoint, since));
}

}  // namespace gorrim
