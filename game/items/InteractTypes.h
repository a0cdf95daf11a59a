#pragma once

namespace gorrim {

// Registers the use points, doors, locks, keys, drawers, placing areas and zones, the held
// first-person items and firearms, the equipment models' actions, and the projectiles and
// explosions with the type registry. Idempotent; registers the item and character bases it
// builds on first.
void RegisterInteractTypes();

}  // namespace gorrim
