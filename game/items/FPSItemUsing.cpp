/*
 * Runs the use of a held item that is consumed or played. A press goes through the shared gate to
 * Use, and the shared use step tests the ammunition before OnAction creates the copy, plays the
 * sound and consumes.
 */
#include "game/items/FPSItemUsing.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/items/EquipmentSupport.h"
#include "game/items/FPSItemUse.h"
#include "game/items/ItemData.h"

namespace gorrim {

namespace {
constexpr int kUsedItemGroup = 3;
}

void FPSItemUsing::OnStart() {
  holder_.Find(gameObject());
  audioSource = gameObject().GetComponentInChildren<AudioSource>();
  animator = gameObject().GetComponentInChildren<Animator>();
}

void FPSItemUsing::Trigger() {
  if (fpsuse::Gate(*this, holder_, OnFire1, world().time())) Use();
  OnFire1 = true;
}

void FPSItemUsing::Use() {
  // Written before the ammunition test, so a use refused for lack of ItemUsed leaves this line as
  // well.
  world().log().Info(kUseItemLine);
  fpsuse::Use(*this, holder_, animator.get());
}

void FPSItemUsing::OnAction() {
  if (const GameObject* tmpl = Item.get()) {
    GameObject* copy = equipment::Spawn(world(), *tmpl, transform().position(), transform().rotation(), kUsedItemGroup);
    // As a child of the character, the copy moves with the holder instead of staying where it was
    // used.
    if (CharacterSystem* c = holder_.character(); copy && c) copy->transform().SetParent(&c->transform());
  }
  // The sound has its own condition: a flask or binoculars with nothing to create still sound.
  equipment::PlayOnce(audioSource.get(), SoundUse);
  holder_.Consume(ItemUsed.get(), InfinityAmmo);
}

}  // namespace gorrim
