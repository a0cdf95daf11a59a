#pragma once
// The rays of a character: a short interaction ray that asks what lies ahead to describe
// itself ("GetInfo") or to be taken or used ("Pickup"), and damage rays and cones that hand
// a DamagePackage to each object struck ("OnHit"). Messages go to the struck collider's own
// object and need no receiver. Positions and directions are in world space; every ray uses
// the default raycast layers.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MessageName.h"
#include "engine/math/Math.h"
#include "game/characters/casthit.h"

namespace gorrim {

class GameObject;

class FPSRayActive : public Component {
 public:
  // "GetInfo", no argument: describe yourself (the look ray, every frame).
  static constexpr MessageName kGetInfo{"GetInfo"};
  // "Pickup", argument CharacterSystem* (the caster's, null when it has none): be taken or used.
  static constexpr MessageName kPickup{"Pickup"};
  // "OnHit", argument DamagePackage: you were struck.
  static constexpr MessageName kOnHit{"OnHit"};

  static constexpr float kInteractionLength = 3.0f;
  static constexpr float kShotOnceLength = 100.0f;
  static constexpr int kShotOnceDamage = 50;

  std::vector<std::string> IgnoreTag{"Player"};    // never struck by damage rays
  std::vector<std::string> DestroyerTag{"scene"};  // a damage ray stops after striking these

  // "GetInfo" to every object the 3-unit ray crosses, in the order the query finds them.
  void CheckingRay(Vec3 origin, Vec3 direction);
  // "Pickup" with this object's CharacterSystem to every object the 3-unit ray crosses.
  void ActiveRay(Vec3 origin, Vec3 direction);
  // One 100-unit ray; the nearest object struck gets "OnHit" for 50, unless it is the caster.
  void ShootRayOnce(Vec3 origin, Vec3 direction, std::string id, std::string team);
  // One penetrating ray of length `size` per direction: "OnHit" for `damage` to at most
  // `hitmax` accepted objects, nearest first, stopping early at a DestroyerTag object.
  // Skips IgnoreTag objects and the caster's own hierarchy. True when any "OnHit" was sent.
  bool ShootRay(Vec3 origin, const std::vector<Vec3>& directions, int damage, float size, int hitmax, std::string id,
                std::string team);
  // Whether ShootRay with these arguments would send anything; sends nothing.
  bool ShootRayTest(Vec3 origin, const std::vector<Vec3>& directions, int damage, float size, int hitmax, std::string id,
                    std::string team);
  // Cone damage: "OnHit" to every collider within `size` of `origin` whose direction from it
  // has a dot product with `forward` of at least `dot` (1 straight ahead, -1 everything).
  // Logs the root name of each collider considered. True when any "OnHit" was sent.
  bool Overlap(Vec3 origin, Vec3 forward, int damage, float size, float dot, std::string id, std::string team);
  // Whether Overlap would reach any target; sends and logs nothing.
  bool OverlapTest(Vec3 origin, Vec3 forward, int damage, float size, float dot, std::string id, std::string team);

  // False when the object bears a tag listed in IgnoreTag.
  bool tagCheck(const GameObject& obj) const;
  // True when the object bears a tag listed in DestroyerTag.
  bool tagDestroyerCheck(const GameObject& obj) const;

 private:
  void InteractionRay(Vec3 origin, Vec3 direction, bool pickup);
  bool Shoot(Vec3 origin, const std::vector<Vec3>& directions, int damage, float size, int hitmax, const std::string& id,
             const std::string& team, bool send);
  bool Cone(Vec3 origin, Vec3 forward, int damage, float size, float dot, const std::string& id, const std::string& team,
            bool send);
  bool IsCasterHierarchy(const GameObject& obj) const;
};

}  // namespace gorrim
