#pragma once
// The held firearm. The inventory restores its clip (Ammo) from the slot's tag when it is
// equipped and saves it back through the slot.
//
// Shooting: the primary control fires at most once per FireRate (repeating while held with
// HoldFire). A shot with an empty clip does nothing. Each shot sends BulletNum pellets (at
// least 1) from the camera along its forward direction, each spread by three uniform draws
// in [-Spread + p, Spread + p] x 0.001 (p = panicfire truncated; a single pellet always uses
// panicfire 1), through the holder's damage rays (Damage, Distance, MaxPenetrate, the
// holder's ID and Team); kicks the camera, shows MuzzleFX at MuzzlePoint for 2 s and a
// ProjectileFX tracer per pellet, and adds PanicFireMult to panicfire, which decays again
// every frame. With OnAnimationEvent the animation raises the shot ("OnAction").
//
// Ammunition: Ammo rounds in the clip, AmmoHave the holder's count of ItemUsed (refreshed
// every frame). An empty clip starts a reload by itself. A reload plays SoundReload and the
// "reloading" trigger; the reload animation ends with "ReloadComplete", which moves up to
// ClipSize rounds (never more than AmmoHave) from the inventory into the clip and goes on
// reloading while the clip is not full and rounds are left; a step that cannot start another
// ends the reload, so the next empty clip reloads by itself again. The clip is written into the slot's NumTag every
// frame. InfinityAmmo needs and takes nothing and hides the ammunition label.
//
// Aiming: the secondary control asks the controller to zoom to FOVZoom; with HideWhenZoom
// the weapon is hidden while zooming and the spread is scaled by SpreadZoomMult.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/gui/AssetRefs.h"
#include "engine/math/Math.h"
#include "game/items/FPSItemHolder.h"
#include "game/items/FPSItemEquipment.h"

namespace gorrim {

class Animator;
class AudioSource;
class ItemData;

class FPSWeaponEquipment : public FPSItemEquipment {
 public:
  static constexpr float kMuzzleLifeTime = 2.0f;
  static constexpr float kTracerDistance = 5.0f;

  bool HoldFire = true;
  float FireRate = 0.09f;
  float Spread = 20.0f;
  int32_t BulletNum = 1;
  int32_t Damage = 10;
  float Force = 10.0f;
  Vec2 KickPower{0.0f, 0.0f};
  int32_t MaxPenetrate = 1;
  float Distance = 100.0f;
  int32_t Ammo = 30;     // rounds in the clip
  int32_t AmmoMax = 30;  // clip capacity
  int32_t ClipSize = 30;
  int32_t AmmoHave = 30;
  AudioClipRef SoundFire;
  AudioClipRef SoundReload;
  AudioClipRef SoundReloadComplete;
  std::vector<AudioClipRef> DamageSound;
  Ref<GameObject> MuzzleFX;
  Ref<GameObject> MuzzlePoint;  // the weapon itself when absent
  Ref<ItemData> ItemUsed;
  int32_t UsingType = 0;
  bool InfinityAmmo = false;
  bool OnAnimationEvent = false;
  float AnimationSpeed = 1.0f;
  float panicfire = 0.0f;
  float PanicFireMult = 0.1f;
  float FOVZoom = 65.0f;
  float SpreadZoomMult = 1.0f;
  bool HideWhenZoom = false;
  Ref<GameObject> ProjectileFX;
  GuiSkinRef Skin;  // the registry's first style skin when unset

  void Trigger() override;
  void Trigger2() override;
  void Reload() override;
  void ReloadComplete() override;
  void OnAction() override;
  void Shoot();
  // Takes the slot and, when its NumTag is not -1, the clip from it.
  void SetCollectorSlot(const ItemCollectorPtr& slot);

  bool reloading() const { return reloading_; }
  float spreadMultiplier() const { return spreadMult_; }
  // The pellet directions of the last shot (each times Force).
  const std::vector<Vec3>& lastDirections() const { return lastDirections_; }
  const FPSItemHolder& holder() const { return holder_; }

  void OnStart() override;
  void OnUpdate() override;
  void OnGui() override;

  float lastUse_ = 0;

 private:
  FPSItemHolder holder_;
  Ref<AudioSource> audioSource;
  Ref<Animator> animator;
  float animationSpeedBackup_ = 1.0f;
  bool reloading_ = false;

  // Reload, telling whether a reload animation was started.
  bool StartReload();
  float spreadMult_ = 1.0f;
  std::vector<Vec3> lastDirections_;
};

}  // namespace gorrim
