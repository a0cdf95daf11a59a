#pragma once
// Where the loot and spawn points put their copies: a random whole-unit offset within the
// spawner's local scale, and the first surface below a point.
#include <optional>

#include "engine/math/Math.h"

namespace gorrim {

class Random;
class Transform;
class World;

namespace spawn {

// Integer offsets in x and z, each drawn from -trunc(s / 2) to trunc(s / 2) - 1 for the
// scale s on that axis; 0 on an axis whose scale is below 2.
Vec3 RandomOffset(Random& random, const Vec3& localScale);
// The first surface straight below `p` within 1000 units, passing over the colliders of
// `ignore` and its children (a box does not land its loot on itself). None over a hole.
std::optional<Vec3> GroundBelow(World& world, const Vec3& p, const Transform* ignore);

}  // namespace spawn
}  // namespace gorrim
