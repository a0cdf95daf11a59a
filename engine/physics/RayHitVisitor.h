#pragma once
// What a ray cast hands its hits to (Physics::CastRay).
#include "engine/physics/PhysicsTypes.h"

namespace gorrim {

// Receives the hits of one ray cast, one at a time, in the order the cast meets them: not in
// order of distance (near ones tend to come first), and a collider may come more than once
// (a mesh for every triangle the ray crosses, any collider near the ends of the legs a long
// ray is cast in). Every hit is complete (point, normal, distance, collider and its object)
// and passed the query's filter.
//
// OnHit answers how far the ray still needs to reach: the hit's own distance to be shown
// only nearer hits (the nearest hit), kInfinity to go on as before (every hit), 0 to stop at
// once (any hit). A reach once shortened never grows again.
class RayHitVisitor {
 public:
  virtual float OnHit(const RaycastHit& hit) = 0;

 protected:
  ~RayHitVisitor() = default;
};

}  // namespace gorrim
