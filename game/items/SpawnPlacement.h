#pragma once
// Where the loot and spawn points put their copies: a random whole-unit offset within the
// spawner's local scale, and the first surface below a point; and how many of the copies a
// spawner made still exist.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class GameObject;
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
// How far above a ground point a copy of `prefab` goes so that its walking capsule (its
// CharacterController) stands on the ground instead of inside it: the capsule's lowest point
// below the object's origin, plus a centimetre it falls on its first step. 0 without one.
float StandingLift(const GameObject& prefab);
// Forgets the copies that no longer exist (taken, destroyed) and returns how many are left.
int32_t ForgetGone(std::vector<Ref<GameObject>>& made);

}  // namespace spawn
}  // namespace gorrim
