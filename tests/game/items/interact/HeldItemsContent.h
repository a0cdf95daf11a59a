#pragma once
// A catalog and a player for the held-item tests.
//
//   catalog  0 Ammo (stackable)   1 Rifle (firearm view)   2 Flask (usable view, consumes Flask)
//            3 Grenade (throwable view)   4 Crate (placeable view, key "crate")
//
// Scene "landing" holds the catalog and the registry; scene "level" holds the player "Hero"
// (character, inventory, first-person controller; camera at 1.6 looking along +Z with the
// view point "Hero/Camera/View"), a shelf that accepts crates 3 units ahead of the camera
// (at height 1.6) and, 3 units to the right, a table that accepts only lamps.
#include "engine/scene/ContentLibrary.h"

namespace gorrim::test {

void AddHeldItemsContent(ContentLibrary& c);

}  // namespace gorrim::test
