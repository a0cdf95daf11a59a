/*
 * A hit runs through OnHit in a fixed order: scaled damage to the manager, the crosshair mark, the
 * optional push, then the effect. Each step checks only for what it needs itself, so a part
 * without a DamageManager still shows marks and effects.
 */
#include "game/characters/HitMark.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/Crosshair.h"
#include "game/characters/DamageManager.h"
#include "game/core/Fendrel.h"
#include "game/core/LocalPlayer.h"
#include "game/core/SessionIdentity.h"

namespace gorrim {

namespace {

// damage x mult truncated toward zero, kept inside the 32-bit range (a huge multiplier on
// a content file must not turn into an undefined conversion).
int32_t Scaled(int32_t damage, float mult) {
  // Double holds every 32-bit integer exactly, which float does not. 25 x 1.5 gives 37.5, cut to
  // 37.
  const double v = std::trunc(static_cast<double>(damage) * static_cast<double>(mult));
  // NaN would fail both range tests below and reach the cast.
  if (std::isnan(v)) return 0;
  // 2,000,000,000 x 2 ends here as 2,147,483,647.
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

void HitMark::OnStart() { DamageManage = gameObject().GetComponent<DamageManager>(); }

void HitMark::OnHit(const DamagePackage& pack) {
  if (DamageManager* target = DamageManage.get())
    target->ApplyDamage(Scaled(pack.Damage, DamageMult), pack.Direction, pack.ID, pack.Team);

  const SessionIdentity* gm = Fendrel::gameManager().As<SessionIdentity>();
  const LocalPlayer* pm = Fendrel::playerManager().As<LocalPlayer>();
  // Compares ids only, so a hit that does no damage still shows the mark.
  if (gm && gm->PlayerID == pack.ID && pm)
    if (CharacterSystem* player = pm->playingCharacter.get())
      if (Crosshair* crosshair = player->EquippedCrosshair()) crosshair->Hit();

  // Direction can have any length, as Explosion multiplies it by Force; normalizing keeps the push
  // at one unit.
  if (!Freeze) transform().SetPosition(transform().position() + math::Normalized(pack.Direction));
  ParticleFX(pack.Position, pack.Normal);
}

void HitMark::ParticleFX(Vec3 position, Vec3 normal) {
  const GameObject* fx = HitFX.get();
  if (!fx) return;
  GameObject& copy = world().Instantiate(*fx, position, math::LookRotation(normal));
  world().Destroy(&copy, kHitFXLifeTime);
}

}  // namespace gorrim
