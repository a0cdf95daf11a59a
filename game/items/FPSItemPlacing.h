#pragma once
// The held placeable: an object set down on marked surfaces (PlacingArea). `Item` is the
// template placed; the catalog reads it to stamp identifiers and to place objects by
// identifier.
//
// Ground search: a ray of `Ranged` from the view along its forward direction; the first hit
// (in the physics query's order) whose collider carries a PlacingArea accepting `KeyPair` is
// the placement, and an accepting area with Snap set is the snap object. While held, a ghost
// copy of `ItemIndicator` shows the placement (hidden when there is none). The action places
// a copy of `Item` at the hit point (facing along the hit normal with PlacingNormal, else
// with the template's rotation; a snap object's pose wins), sends it "SetItemID" with
// ItemID and then "GenItemUID", plays SoundPlaced and consumes one ItemUsed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/items/FPSItemHolder.h"
#include "game/items/FPSItemEquipment.h"

namespace gorrim {

class Animator;
class AudioSource;
class ItemData;

class FPSItemPlacing : public FPSItemEquipment {
 public:
  struct Placement {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Ref<GameObject> snap;  // the accepting area's object when it snaps
  };

  Ref<GameObject> Item;  // template of the object to place; may be absent
  bool HoldFire = false;
  float FireRate = 0.1f;
  int32_t UsingType = 0;
  Ref<ItemData> ItemUsed;
  bool InfinityAmmo = false;
  bool OnAnimationEvent = false;
  Ref<GameObject> ItemIndicator;  // ghost template
  bool PlacingNormal = true;
  AudioClipRef SoundPlaced;
  float Ranged = 4.0f;
  std::vector<std::string> KeyPair{std::string()};

  void Trigger() override;
  void OnAction() override;
  void Use();
  std::optional<Placement> GroundSearch() const;
  // The live ghost copy, or null.
  GameObject* indicator() const { return preplacing_.get(); }

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  float lastUse_ = 0;

 private:
  FPSItemHolder holder_;
  Ref<AudioSource> audioSource;
  Ref<Animator> animator;
  Ref<GameObject> preplacing_;
};

}  // namespace gorrim
