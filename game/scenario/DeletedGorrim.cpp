/*
 * Queues DeleteObject by name at creation; that call destroys the object carrying this component.
 */
#include "game/scenario/DeletedGorrim.h"

#include "engine/core/World.h"

namespace gorrim {

void DeletedGorrim::OnCreate() { Invoke(kDeleteObject, kLifetime); }

void DeletedGorrim::DeleteObject() { world().Destroy(&gameObject()); }

}  // namespace gorrim
