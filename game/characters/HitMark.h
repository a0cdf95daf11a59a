#pragma once
// The receiving end of "OnHit" on a part of a damageable body (head, torso, a box's lid):
// scales the damage for this part, hands it to the DamageManager on the same object, shows
// the local player's crosshair a hit mark when the hit was theirs, and leaves a hit effect.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/characters/DamagePackage.h"

namespace gorrim {

class DamageManager;
class GameObject;

class HitMark : public Component {
 public:
  static constexpr float kHitFXLifeTime = 3.0f;

  Ref<DamageManager> DamageManage;  // this object's own; none forwards no damage
  Ref<GameObject> HitFX;            // effect template copied on every hit; none shows nothing
  float DamageMult = 1.0f;          // damage on this part = package damage x this, toward zero
  bool Freeze = true;               // false: each hit pushes this part one unit along the shot

  // The "OnHit" handler.
  void OnHit(const DamagePackage& pack);
  // Copies HitFX at `position`, facing along `normal`, for 3 seconds.
  void ParticleFX(Vec3 position, Vec3 normal);

  void OnStart() override;
};

}  // namespace gorrim
