/*
 * Schedules the removal once through the world's delayed destroy, so no timer runs here.
 */
#include "game/scenario/selfDestruct.h"

#include "engine/core/World.h"

namespace gorrim {

void selfDestruct::OnCreate() { world().Destroy(&gameObject(), destroyTime); }

}  // namespace gorrim
