/*
 * Runs a held firearm: shots, reloading, zoom, spread and the ammunition label. A press leads
 * through Trigger and Shoot to OnAction, directly or when the animation raises it, and OnAction
 * spends the round and deals the damage. Reloading works in steps: StartReload begins one, and
 * ReloadComplete moves the rounds and begins the next until the weapon is full or the supply ends.
 * `Ammo` is the loaded count, copied to the inventory slot each frame, while `AmmoHave` is the
 * reserve as last read from the inventory.
 */
#include "game/items/FPSWeaponEquipment.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/FPSController.h"
#include "game/core/Fendrel.h"
#include "game/core/StyleManager.h"
#include "game/items/CharacterInventory.h"
#include "game/items/EquipmentSupport.h"
#include "game/items/InteractNames.h"
#include "game/items/ItemData.h"

namespace gorrim {

namespace {
constexpr int kTracerGroup = 0;
constexpr float kPanicDecay = 5.0f;
}  // namespace

void FPSWeaponEquipment::OnStart() {
  reloading_ = false;
  animator = gameObject().GetComponentInChildren<Animator>();
  audioSource = gameObject().GetComponentInChildren<AudioSource>();
  holder_.Find(gameObject());
  equipment::GiveDamageSounds(holder_.character(), DamageSound);
  if (FPSController* c = holder_.controller()) c->zooming = false;
  FPSItemHolder::Hide(gameObject(), true);
  // Counting from now makes a freshly equipped weapon wait one FireRate before its first shot.
  lastUse_ = world().time();
  // The style manager's skins are read directly: the HUD library builds on the items, so
  // the items do not link it.
  if (Skin.empty())
    if (StyleManager* styles = Fendrel::styleManager().get(); styles && !styles->Skins.empty()) Skin = styles->Skins.front();
  // Shoot changes the animator's speed, and OnAction puts this value back.
  if (Animator* a = animator.get()) animationSpeedBackup_ = a->speed;
}

void FPSWeaponEquipment::OnUpdate() {
  // The flag keeps an empty weapon from restarting its reload animation every frame.
  if (!reloading_ && Ammo < 1) Reload();
  // Visibility and spread are reset each frame and then overridden while zooming, so leaving the
  // zoom needs no step of its own.
  FPSItemHolder::Hide(gameObject(), true);
  spreadMult_ = 1.0f;
  if (FPSController* c = holder_.controller(); HideWhenZoom && c && c->zooming) {
    FPSItemHolder::Hide(gameObject(), false);
    spreadMult_ = SpreadZoomMult;
  }
  // The decay below only approaches zero, so small remainders are cut off here. At 0.02 s per
  // frame it takes a tenth away: 1.0 becomes 0.9, then 0.81.
  if (panicfire < 0.01f) panicfire = 0.0f;
  panicfire = panicfire + world().deltaTime() * (0.0f - panicfire) * kPanicDecay;
  if (Animator* a = animator.get()) a->SetInteger(kShootTypeParam, UsingType);
  if (CharacterInventory* inv = holder_.inventory(); inv && ItemUsed) AmmoHave = inv->GetItemNum(ItemUsed.get());
  if (CollectorSlot) CollectorSlot->NumTag = Ammo;
}

void FPSWeaponEquipment::Trigger() {
  float now = world().time();
  if ((HoldFire || !OnFire1) && holder_.ready() && now > lastUse_ + FireRate) {
    Shoot();
    // The time advances even when Shoot finds the weapon empty, so such presses are limited by
    // FireRate too.
    lastUse_ = now;
  }
  OnFire1 = true;
}

void FPSWeaponEquipment::Trigger2() {
  if (FPSController* c = holder_.controller()) c->Zoom(FOVZoom);
  OnFire2 = true;
}

void FPSWeaponEquipment::Shoot() {
  if (Animator* a = animator.get()) a->speed = AnimationSpeed;
  if (Ammo < 1 && !InfinityAmmo) return;
  if (!OnAnimationEvent) OnAction();
  if (CharacterSystem* c = holder_.character()) c->AttackAnimation(UsingType);
  if (Animator* a = animator.get()) a->SetTrigger(kShootParam);
}

void FPSWeaponEquipment::OnAction() {
  if (Animator* a = animator.get()) a->speed = animationSpeedBackup_;
  // Tested again because the animation can raise this action some time after Shoot made the same
  // test.
  if (Ammo < 1 && !InfinityAmmo) return;
  if (!InfinityAmmo) --Ammo;
  equipment::PlayOnce(audioSource.get(), SoundFire);

  const Vec3 origin = holder_.cameraPosition();
  const Vec3 forward = holder_.cameraForward();
  // There is at least one direction, even for a BulletNum of zero or less.
  lastDirections_.assign(static_cast<size_t>(std::max(1, BulletNum)), Vec3(0.0f));
  Random& random = world().random();
  for (Vec3& direction : lastDirections_) {
    if (lastDirections_.size() <= 1) panicfire = 1.0f;
    // The cast drops the fraction, so 0.9 counts as 0 and 1.7 as 1.
    const float p = static_cast<float>(static_cast<int>(panicfire));
    Vec3 offset(random.Range(-Spread + p, Spread + p), random.Range(-Spread + p, Spread + p),
                random.Range(-Spread + p, Spread + p));
    // The offset is in thousandths of the forward vector: 20 on one axis becomes 0.02, roughly one
    // degree, before the zoom multiplier.
    direction = forward + offset * 0.001f * spreadMult_;
    if (const GameObject* tracer = ProjectileFX.get())
      equipment::Spawn(world(), *tracer, origin + direction * kTracerDistance, math::LookRotation(direction), kTracerGroup);
    // Applied last, because the tracer above needs the unscaled direction while DoDamage receives
    // directions that carry the force.
    direction *= Force;
  }
  if (FPSController* c = holder_.controller()) c->Kick(KickPower);
  if (CharacterSystem* c = holder_.character())
    c->DoDamage(origin, lastDirections_, Damage, Distance, MaxPenetrate, c->ID, c->Team);
  const GameObject* point = MuzzlePoint.get();
  equipment::ShowEffect(MuzzleFX.get(), point ? *point : gameObject(), gameObject(), kMuzzleLifeTime);
  panicfire += PanicFireMult;
}

void FPSWeaponEquipment::Reload() { StartReload(); }

// True means a reload step is under way. ReloadComplete relies on this result to decide whether to
// keep the flag up.
bool FPSWeaponEquipment::StartReload() {
  if (Ammo >= AmmoMax) return false;
  if (Ammo < 1 && AmmoHave < 1) return false;
  // Later steps of the same reload find the flag already set, so this sound is not repeated for
  // them.
  if (!reloading_) equipment::PlayOnce(audioSource.get(), SoundReload);
  if (CharacterInventory* inv = holder_.inventory(); ItemUsed && !InfinityAmmo && inv && inv->GetItemNum(ItemUsed.get()) < 1)
    return false;
  if (Animator* a = animator.get()) a->SetTrigger(kReloadingParam);
  reloading_ = true;
  return true;
}

void FPSWeaponEquipment::ReloadComplete() {
  // With AmmoMax 30, Ammo 22 and ClipSize 10 this gives 8. A reserve of 5 lowers it to 5, and Ammo
  // becomes 27, still short of full, so another step is tried.
  int32_t add = std::min(AmmoMax - Ammo, ClipSize);
  if (CharacterInventory* inv = holder_.inventory(); inv && ItemUsed) {
    if (AmmoHave < 1) {
      reloading_ = false;
      return;
    }
    add = std::min(add, AmmoHave);
    inv->RemoveItem(ItemUsed.get(), add);
  }
  Ammo += add;
  // The next step only comes if its animation starts; otherwise the reload is over, or the
  // flag would stay up with nothing to end it and an empty clip would never reload again.
  if (Ammo >= AmmoMax || !StartReload()) reloading_ = false;
  equipment::PlayOnce(audioSource.get(), SoundReloadComplete);
}

void FPSWeaponEquipment::SetCollectorSlot(const ItemCollectorPtr& slot) {
  CollectorSlot = slot;
  // A tag of -1 marks a slot without a stored count, and the weapon then keeps the Ammo it has.
  if (slot && slot->NumTag != -1) Ammo = slot->NumTag;
}

void FPSWeaponEquipment::OnGui() {
  if (InfinityAmmo) return;
  GuiSkin* skin = Skin.get();
  // A local copy, so the alignment and size set below do not alter the shared skin.
  GuiStyle style = skin ? skin->label : gui::skin().label;
  style.alignment = TextAnchor::LowerRight;
  style.fontSize = 35;
  const float w = static_cast<float>(gui::ScreenWidth());
  const float h = static_cast<float>(gui::ScreenHeight());
  // The label keeps 30 pixels from the right and bottom edges: at 1920 by 1080 it spans 1690 to
  // 1890 across and 990 to 1050 down.
  gui::Label(Rect(w - 230.0f, h - 90.0f, 200.0f, 60.0f), std::to_string(Ammo) + "/" + std::to_string(AmmoHave), style);
}

}  // namespace gorrim
