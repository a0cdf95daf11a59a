/*
 * Shows where a held object would be set down and places a copy of it there. A press passes the
 * shared gate, then the shared use step, which calls OnAction at once or leaves that to the item's
 * animation. The ghost and the action both rely on GroundSearch, so they follow one rule for what
 * counts as a surface. The action searches again instead of reusing the ghost's pose, so it
 * follows the view at the moment it runs.
 */
#include "game/items/FPSItemPlacing.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/items/EquipmentSupport.h"
#include "game/items/FPSItemUse.h"
#include "game/items/ItemData.h"
#include "game/items/ItemNames.h"
#include "game/items/PlacingArea.h"

namespace gorrim {

namespace {
constexpr int kPlacedObjectGroup = 2;
}

void FPSItemPlacing::OnStart() {
  holder_.Find(gameObject());
  audioSource = gameObject().GetComponentInChildren<AudioSource>();
  animator = gameObject().GetComponentInChildren<Animator>();
  if (const GameObject* ghost = ItemIndicator.get())
    preplacing_ = &world().Instantiate(*ghost, transform().position(), ghost->transform().rotation());
}

void FPSItemPlacing::OnDestroy() {
  // A scene unload or the world's end takes the ghost with everything else.
  if (!gameObject().destroyPending()) return;
  // The ghost was created without the view as its parent, so destroying the view alone would leave
  // it in the scene.
  if (GameObject* ghost = preplacing_.get()) world().Destroy(ghost);
}

std::optional<FPSItemPlacing::Placement> FPSItemPlacing::GroundSearch() const {
  Physics* physics = world().findSystem<Physics>();
  if (!physics) return std::nullopt;
  for (const RaycastHit& hit : physics->RaycastAll(transform().position(), transform().forward(), Ranged)) {
    const PlacingArea* area = hit.gameObject ? hit.gameObject->GetComponent<PlacingArea>() : nullptr;
    // A hit without an accepting area is skipped and does not end the search, so a marked surface
    // behind another object within `Ranged` can still be chosen.
    if (!area || !area->KeyPairChecker(KeyPair)) continue;
    Placement p;
    p.point = hit.point;
    p.normal = hit.normal;
    if (area->Snap) p.snap = hit.gameObject;
    return p;
  }
  return std::nullopt;
}

void FPSItemPlacing::OnUpdate() {
  GameObject* ghost = preplacing_.get();
  // Without an indicator template there is nothing to show, and the ray query is saved for the
  // action.
  if (!ghost) return;
  std::optional<Placement> p = GroundSearch();
  // The ghost is switched off rather than destroyed, so the same copy returns when a surface is
  // found again.
  ghost->SetActive(p.has_value());
  if (!p) return;
  if (GameObject* snap = p->snap.get()) {
    ghost->transform().SetPositionAndRotation(snap->transform().position(), snap->transform().rotation());
  } else {
    ghost->transform().SetPosition(p->point);
    if (PlacingNormal) ghost->transform().SetRotation(math::LookRotation(p->normal));
  }
}

void FPSItemPlacing::Trigger() {
  if (fpsuse::Gate(*this, holder_, OnFire1, world().time())) Use();
  // Set after the gate, which needs the flag as it was before this press. Set earlier, it would
  // block every use of an item without HoldFire.
  OnFire1 = true;
}

void FPSItemPlacing::Use() { fpsuse::Use(*this, holder_, animator.get()); }

void FPSItemPlacing::OnAction() {
  std::optional<Placement> p = GroundSearch();
  const GameObject* tmpl = Item.get();
  // Pointing at no accepting surface costs nothing: the sound and the consumption below are
  // skipped too.
  if (!p || !tmpl) return;
  Vec3 position = p->point;
  Quat rotation = PlacingNormal ? math::LookRotation(p->normal) : tmpl->transform().rotation();
  if (GameObject* snap = p->snap.get()) {
    position = snap->transform().position();
    rotation = snap->transform().rotation();
  }
  if (GameObject* copy = equipment::Spawn(world(), *tmpl, position, rotation, kPlacedObjectGroup)) {
    copy->SendMessage(kSetItemID, std::string(ItemID));
    copy->SendMessage(kGenItemUID);
  }
  equipment::PlayOnce(audioSource.get(), SoundPlaced);
  holder_.Consume(ItemUsed.get(), InfinityAmmo);
}

}  // namespace gorrim
