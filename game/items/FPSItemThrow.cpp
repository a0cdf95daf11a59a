/*
 * Throws a copy of the held item, with a strength chosen by the control that was pressed. Each
 * control has its own held flag, but both share `lastUse_`, so a throw with one also delays the
 * other by FireRate. The chosen control is kept in `throwType_`, because the action may run later,
 * when the animation raises it.
 */
#include "game/items/FPSItemThrow.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/DamageBase.h"
#include "game/core/Fendrel.h"
#include "game/items/EquipmentSupport.h"
#include "game/items/FPSItemUse.h"
#include "game/items/ItemData.h"

namespace gorrim {

namespace {
constexpr int kThrownItemGroup = 3;
}

void FPSItemThrow::OnStart() {
  holder_.Find(gameObject());
  audioSource = gameObject().GetComponentInChildren<AudioSource>();
  animator = gameObject().GetComponentInChildren<Animator>();
}

void FPSItemThrow::Trigger() {
  if (fpsuse::Gate(*this, holder_, OnFire1, world().time())) {
    // Has to precede Use, which may run OnAction immediately and read the type there.
    throwType_ = 0;
    Use();
  }
  OnFire1 = true;
}

void FPSItemThrow::Trigger2() {
  if (fpsuse::Gate(*this, holder_, OnFire2, world().time())) {
    throwType_ = 1;
    Use();
  }
  OnFire2 = true;
}

void FPSItemThrow::Use() { fpsuse::Use(*this, holder_, animator.get()); }

void FPSItemThrow::OnAction() {
  if (const GameObject* tmpl = Item.get()) {
    GameObject* copy = equipment::Spawn(world(), *tmpl, transform().position(), transform().rotation(), kThrownItemGroup);
    if (copy) {
      CharacterSystem* c = holder_.character();
      // Without a holder or a game manager the copy keeps the owner values it was created with.
      if (DamageBase* damage = copy->GetComponent<DamageBase>(); damage && c && Fendrel::gameManager()) {
        damage->OwnerID = c->ID;
        damage->OwnerTeam = c->Team;
      }
      // An impulse changes velocity by its size divided by the mass: 15 on a body of mass 3 adds a
      // speed of 5. A copy without a body gets no push.
      if (Rigidbody* body = copy->GetComponent<Rigidbody>())
        body->AddForce(transform().forward() * (throwType_ == 0 ? Force1 : Force2), ForceMode::Impulse);
    }
  }
  equipment::PlayOnce(audioSource.get(), SoundThrow);
  holder_.Consume(ItemUsed.get(), InfinityAmmo);
}

}  // namespace gorrim
