/*
 * Moves the object one step a frame toward the current route point; on arrival it starts that
 * point's pause and advances the index.
 */
#include "game/ai/ScriptedWalker.h"

#include <fmt/format.h>

#include "engine/core/World.h"

namespace gorrim {

void ScriptedWalker::OnUpdate() {
  float dt = world().deltaTime();
  if (pauseLeft_ > 0) {
    pauseLeft_ -= dt;
    return;
  }
  if (next_ >= points.size()) {
    if (!loop || points.empty()) return;
    next_ = 0;
  }
  Vec3 pos = transform().position();
  Vec3 goal = points[next_];
  float legSpeed = next_ < speeds.size() ? speeds[next_] : speed;
  // MoveTowards stops at the goal, so a long frame reaches one point at most and never overshoots.
  Vec3 moved = math::MoveTowards(pos, goal, legSpeed * dt);
  transform().SetPosition(moved);
  if (math::Distance(moved, goal) > 1e-4f) return;
  if (logProgress) world().log().Info(fmt::format("{} reached route point {}", gameObject().name, next_));
  pauseLeft_ = next_ < waits.size() ? waits[next_] : 0.0f;
  ++next_;
}

}  // namespace gorrim
