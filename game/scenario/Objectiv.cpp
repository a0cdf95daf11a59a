/*
 * Runs an endless routine that waits first, then copies, queues the copy for removal and logs;
 * every StartRoutine call adds an independent loop.
 */
#include "game/scenario/Objectiv.h"

#include "engine/core/World.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void Objectiv::OnCreate() { StartRoutine(Inst()); }

void Objectiv::Repeat() { StartRoutine(Inst()); }

Routine Objectiv::Inst() {
  for (;;) {
    co_await WaitForSeconds(kPeriod);
    if (block) world().Destroy(&world().Instantiate(*block, transform().position(), math::kIdentity));
    // Logged even when `block` is empty.
    world().log().Info(scenario::kObjectivLine);
  }
}

}  // namespace gorrim
