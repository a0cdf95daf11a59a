/*
 * Works out where copies go, from a random horizontal offset and a downward ray, and prunes lists
 * of made copies. It holds no state: the caller passes the world, the generator and the list.
 */
#include "game/items/SpawnPlacement.h"

#include <algorithm>
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

namespace gorrim::spawn {

namespace {

// A scale of 5 gives trunc(2.5) = 2, so the result is -2, -1, 0 or 1. A scale below 2 returns
// without drawing, which leaves the random sequence untouched.
int Draw(Random& random, float scale) {
  const int half = static_cast<int>(std::trunc(scale / 2.0f));
  if (half <= 0) return 0;
  return random.Range(-half, half);  // the upper end is excluded: -half .. half - 1
}

}  // namespace

Vec3 RandomOffset(Random& random, const Vec3& localScale) {
  const float dx = static_cast<float>(Draw(random, localScale.x));
  const float dz = static_cast<float>(Draw(random, localScale.z));
  return {dx, 0.0f, dz};
}

std::optional<Vec3> GroundBelow(World& world, const Vec3& p, const Transform* ignore) {
  Physics* physics = world.findSystem<Physics>();
  if (!physics) return std::nullopt;
  std::optional<Vec3> best;
  float nearest = std::numeric_limits<float>::max();
  // Takes every hit because the closest one may belong to `ignore`; the nearest of the rest is
  // tracked by distance, so the order of the hits does not matter.
  for (const RaycastHit& h : physics->RaycastAll(p, -math::kUp, 1000.0f, {kDefaultRaycastLayers, QueryTriggers::Ignore})) {
    if (ignore && h.transform && h.transform->IsChildOf(*ignore)) continue;
    if (h.distance < nearest) {
      nearest = h.distance;
      best = h.point;
    }
  }
  return best;
}

int32_t ForgetGone(std::vector<Ref<GameObject>>& made) {
  made.erase(std::remove_if(made.begin(), made.end(), [](const Ref<GameObject>& r) { return !r; }), made.end());
  return static_cast<int32_t>(made.size());
}

float StandingLift(const GameObject& prefab) {
  const CharacterController* c = prefab.GetComponent<CharacterController>();
  if (!c) return 0.0f;
  const Vec3 scale = prefab.transform().localScale();
  const float radius = c->radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
  // A capsule cannot be shorter than its two round ends, so the diameter is the least height. With
  // height 2, radius 0.5, scale 1 and centre at the origin, half is 1 and the lift 1.01; with the
  // centre at y = 1 the lift is 0.01.
  const float half = std::max(c->height * std::fabs(scale.y), 2.0f * radius) * 0.5f;
  return std::max(0.0f, half - c->center().y * scale.y) + 0.01f;
}

}  // namespace gorrim::spawn
