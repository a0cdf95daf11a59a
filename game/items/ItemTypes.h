#pragma once

namespace gorrim {

// Registers the item catalog, world items, placing markers, attachment points, equipment
// bases and the character inventory with the type registry. Idempotent.
void RegisterItemTypes();

}  // namespace gorrim
