/*
 * Flattens a world's fixed colliders into one triangle list by walking its objects, filtering
 * their colliders and handing the rest to the colliders helpers.
 */
#include "engine/physics/StaticGeometry.h"

#include "engine/core/World.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"

namespace gorrim {

void CollectStaticGeometry(World& world, uint32_t layerMask, std::vector<Vec3>& vertices, std::vector<int32_t>& indices) {
  for (GameObject* go : world.AllObjects()) {
    if (!go->activeInHierarchy() || !LayerMask::Contains(layerMask, go->layer())) continue;
    for (const auto& comp : go->components()) {
      auto* c = dynamic_cast<Collider*>(comp.get());
      if (!c || !c->enabled() || c->isTrigger()) continue;
      const ColliderKind k = c->kind();
      if (k == ColliderKind::Controller || k == ColliderKind::Wheel) continue;
      // No body or a kinematic one lets the collider through; only a dynamic body rules it out
      // here.
      if (const Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic) continue;
      // Colliders the physics world refuses are left out here too.
      colliders::Placement p;
      // Validate reports success with an empty result, and runs first so that Place sees only
      // accepted values.
      if (!colliders::Validate(*c).empty() || !colliders::Place(*c, p)) continue;
      colliders::AppendTriangles(*c, p, vertices, indices);
    }
  }
}

}  // namespace gorrim
