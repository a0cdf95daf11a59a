/*
 * Scales the turn by the frame time, so the speed does not depend on the frame rate.
 */
#include "game/scenario/Rotation.h"

#include "engine/core/World.h"

namespace gorrim {

void Rotation::OnUpdate() { transform().Rotate(Axis * world().deltaTime()); }

}  // namespace gorrim
