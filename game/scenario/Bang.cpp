/*
 * Schedules its own object's removal at creation, so no update is needed.
 */
#include "game/scenario/Bang.h"

#include "engine/core/World.h"

namespace gorrim {

void Bang::OnCreate() { world().Destroy(&gameObject(), kLifetime); }

}  // namespace gorrim
