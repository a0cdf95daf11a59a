/*
 * The whole blast runs once, in OnStart: it gathers the colliders in the sphere, casts a sight ray
 * to each, then pushes and messages those that no blocker shields. The ray results and their sort
 * order sit in two buffers reused from target to target, and each casthit entry points back into
 * the results by index. Its own removal is scheduled last, whether or not anything was struck.
 */
#include "game/characters/Explosion.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/DamagePackage.h"
#include "game/characters/FPSRayActive.h"
#include "game/characters/casthit.h"

namespace gorrim {

// Compares whole tags, case included; with an empty BlockerTag nothing shields.
bool Explosion::tagDestroyerCheck(std::string_view tag) const {
  return std::find(BlockerTag.begin(), BlockerTag.end(), tag) != BlockerTag.end();
}

void Explosion::OnStart() {
  Physics& physics = world().system<Physics>();
  const Vec3 centre = transform().position();
  // An earlier target's "OnHit" may remove another target; handles read as absent then.
  std::vector<Ref<Collider>> targets;
  for (Collider* c : physics.OverlapSphere(centre, Radius)) targets.emplace_back(c);

  std::vector<RaycastHit> hits;
  std::vector<casthit> order;
  for (const Ref<Collider>& ref : targets) {
    Collider* target = ref.get();
    if (!target) continue;
    GameObject& targetObject = target->gameObject();
    const Vec3 targetPosition = targetObject.transform().position();
    const float d = math::Distance(centre, targetPosition);
    const Vec3 dir = math::Normalized(targetPosition - centre);

    // d reaches to the object's position rather than its surface, so a target 5 units away gets a
    // ray 5.2 long.
    physics.RaycastAllInto(hits, centre, dir, d + 0.2f);
    order.clear();
    for (size_t i = 0; i < hits.size(); ++i)
      if (hits[i].collider && hits[i].gameObject != &gameObject())
        order.push_back({static_cast<int32_t>(i), hits[i].distance, hits[i].gameObject->name});
    std::stable_sort(order.begin(), order.end(), [](const casthit& a, const casthit& b) { return a.distance < b.distance; });

    bool shielded = false;
    // Running out of hits, or passing the tenth, without meeting the target or a blocker leaves it
    // unshielded.
    for (size_t i = 0; i < order.size() && i < kMaxSightHits; ++i) {
      const GameObject* hit = hits[static_cast<size_t>(order[i].index)].gameObject;
      // Tested before the tag, so a target that itself bears a blocker tag is still hit.
      if (hit == &targetObject) break;
      if (tagDestroyerCheck(hit->tag)) {
        shielded = true;
        break;
      }
    }
    if (shielded) continue;

    if (Rigidbody* body = target->attachedRigidbody()) body->AddExplosionForce(Force, centre, Radius, kUpwardsModifier);

    DamagePackage pack;
    pack.Position = targetPosition;
    pack.Direction = dir * Force;
    pack.Normal = targetObject.transform().forward();
    // With Damage 100, Radius 30 and d 10 this is 100 x 0.667, cut to 66. A collider can touch the
    // sphere while its object's position lies beyond Radius; the max keeps that at 0 instead of a
    // negative amount. The Radius test avoids a division by zero.
    pack.Damage = Radius > 0.0f ? static_cast<int32_t>(static_cast<float>(Damage) * std::max(0.0f, 1.0f - d / Radius)) : 0;
    pack.ID = OwnerID;
    pack.Team = OwnerTeam;
    targetObject.SendMessage(FPSRayActive::kOnHit, pack);
  }
  world().Destroy(&gameObject(), Duration);
}

}  // namespace gorrim
