/*
 * The rays and cones query the physics world and report to struck objects by SendMessage, keeping
 * nothing between calls. Shooting and cone damage each come as a sending and a testing method, and
 * both run one private routine with a send flag, so that a test picks targets by the same rules as
 * the real attack. Shoot orders its hits by distance through casthit entries that index the ray
 * results, while interaction rays and cones take the order of the query.
 */
#include "game/characters/FPSRayActive.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/DamagePackage.h"

namespace gorrim {

namespace {

// Looks at the object's own tag only, not its parents'; the match is exact, and an empty list
// matches nothing.
bool HasAnyTag(const GameObject& obj, const std::vector<std::string>& tags) {
  return std::find(tags.begin(), tags.end(), obj.tag) != tags.end();
}

// Climbs to the topmost parent; an object without a parent is its own root. Callers compare roots
// by address.
const GameObject& RootOf(const GameObject& obj) {
  const Transform* t = &obj.transform();
  while (t->parent()) t = t->parent();
  return t->gameObject();
}

}  // namespace

bool FPSRayActive::tagCheck(const GameObject& obj) const { return !HasAnyTag(obj, IgnoreTag); }

bool FPSRayActive::tagDestroyerCheck(const GameObject& obj) const { return HasAnyTag(obj, DestroyerTag); }

// Sharing a root is enough: if the caster hangs below some larger object, everything else under
// that object is spared too.
bool FPSRayActive::IsCasterHierarchy(const GameObject& obj) const {
  const GameObject& self = gameObject();
  if (&obj == &self) return true;
  const GameObject& root = RootOf(obj);
  return &root == &RootOf(self) || &root == &self;
}

void FPSRayActive::CheckingRay(Vec3 origin, Vec3 direction) { InteractionRay(origin, direction, false); }

void FPSRayActive::ActiveRay(Vec3 origin, Vec3 direction) { InteractionRay(origin, direction, true); }

// Every hit, unsorted and unstopped: a door and the key lying in front of it both hear it.
void FPSRayActive::InteractionRay(Vec3 origin, Vec3 direction, bool pickup) {
  // Looked up once and handed to every receiver; the look ray passes no argument and skips the
  // lookup.
  CharacterSystem* caster = pickup ? gameObject().GetComponent<CharacterSystem>() : nullptr;
  for (const RaycastHit& hit : world().system<Physics>().RaycastAll(origin, direction, kInteractionLength)) {
    if (!hit.collider || !hit.gameObject) continue;
    if (pickup) hit.gameObject->SendMessage(kPickup, caster);
    else hit.gameObject->SendMessage(kGetInfo);
  }
}

void FPSRayActive::ShootRayOnce(Vec3 origin, Vec3 direction, std::string id, std::string team) {
  auto hit = world().system<Physics>().Raycast(origin, direction, kShotOnceLength);
  // Only the nearest hit counts, so when that is the caster the shot ends and nothing behind is
  // struck. IgnoreTag is not consulted here, unlike in ShootRay.
  if (!hit || !hit->gameObject || hit->gameObject == &gameObject()) return;
  // The braces fill DamagePackage in declaration order. Its first three fields share a type, so
  // reordering them would still compile and silently mix up point, direction and normal.
  DamagePackage pack{hit->point, direction, hit->normal, kShotOnceDamage, std::move(id), std::move(team)};
  hit->gameObject->SendMessage(kOnHit, pack);
}

bool FPSRayActive::ShootRay(Vec3 origin, const std::vector<Vec3>& directions, int damage, float size, int hitmax, std::string id,
                            std::string team) {
  return Shoot(origin, directions, damage, size, hitmax, id, team, true);
}

bool FPSRayActive::ShootRayTest(Vec3 origin, const std::vector<Vec3>& directions, int damage, float size, int hitmax,
                                std::string id, std::string team) {
  return Shoot(origin, directions, damage, size, hitmax, id, team, false);
}

bool FPSRayActive::Shoot(Vec3 origin, const std::vector<Vec3>& directions, int damage, float size, int hitmax,
                         const std::string& id, const std::string& team, bool send) {
  Physics& physics = world().system<Physics>();
  bool struck = false;
  std::vector<RaycastHit> hits;
  std::vector<casthit> order;
  for (const Vec3& direction : directions) {
    physics.RaycastAllInto(hits, origin, direction, size);
    // The entries index this direction's hits; any left from the previous ray would point at the
    // wrong results.
    order.clear();
    for (size_t i = 0; i < hits.size(); ++i) {
      const RaycastHit& h = hits[i];
      // Filtered before counting, so ignored objects and the caster's own parts neither use up
      // hitmax nor stop the ray.
      if (!h.collider || !h.gameObject || !tagCheck(*h.gameObject) || IsCasterHierarchy(*h.gameObject)) continue;
      order.push_back({static_cast<int32_t>(i), math::Distance(origin, h.point), h.gameObject->name});
    }
    std::sort(order.begin(), order.end(), [](const casthit& a, const casthit& b) { return a.distance < b.distance; });
    // The limit is per direction. With hitmax 2 and hits at 3, 8 and 12 units, those at 3 and 8
    // are struck; if the one at 3 bears a DestroyerTag, it alone is. A hitmax of 0 or less strikes
    // nothing.
    for (int k = 0; k < hitmax && k < static_cast<int>(order.size()); ++k) {
      const RaycastHit& h = hits[static_cast<size_t>(order[static_cast<size_t>(k)].index)];
      // One accepted hit on any direction settles the test before a message goes out.
      if (!send) return true;
      struck = true;
      DamagePackage pack{h.point, direction, h.normal, damage, id, team};
      h.gameObject->SendMessage(kOnHit, pack);
      // Walls and level geometry absorb the shot.
      if (tagDestroyerCheck(*h.gameObject)) break;
    }
  }
  return struck;
}

bool FPSRayActive::Overlap(Vec3 origin, Vec3 forward, int damage, float size, float dot, std::string id, std::string team) {
  return Cone(origin, forward, damage, size, dot, id, team, true);
}

bool FPSRayActive::OverlapTest(Vec3 origin, Vec3 forward, int damage, float size, float dot, std::string id, std::string team) {
  return Cone(origin, forward, damage, size, dot, id, team, false);
}

bool FPSRayActive::Cone(Vec3 origin, Vec3 forward, int damage, float size, float dot, const std::string& id,
                        const std::string& team, bool send) {
  bool struck = false;
  GameObject& self = gameObject();
  // Works per collider with no merging, so an object with two colliders in range is messaged
  // twice.
  for (Collider* c : world().system<Physics>().OverlapSphere(origin, size)) {
    if (!c) continue;
    GameObject& obj = c->gameObject();
    const GameObject& root = RootOf(obj);
    // Leaves out the caster and, when the caster is a root, everything below it. IgnoreTag plays
    // no part in cones.
    if (&obj == &self || &root == &self) continue;
    // Comes before the angle test, so colliders outside the cone are logged too.
    if (send) world().log().Info(root.name);
    const Vec3 position = obj.transform().position();
    const Vec3 dir = math::Normalized(position - origin);
    // The angle is taken to the object's position, not to the nearest point of its collider. With
    // a unit forward, a dot of 0.5 accepts up to 60 degrees to either side; forward is not
    // normalized here, so another length shifts that limit.
    if (glm::dot(dir, forward) < dot) continue;
    if (!send) return true;
    struck = true;
    DamagePackage pack{position, forward, dir, damage, id, team};
    obj.SendMessage(kOnHit, pack);
  }
  return struck;
}

}  // namespace gorrim
