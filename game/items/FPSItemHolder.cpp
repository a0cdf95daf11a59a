/*
 * Resolves the character and controller behind a held item once, in Find, and answers every later
 * question from those two references. Each answer has a fallback, so an item whose holder is
 * incomplete can still ask for a pose or an ammunition test without a null check.
 */
#include "game/items/FPSItemHolder.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/FPSController.h"
#include "game/items/CharacterInventory.h"
#include "game/items/ItemData.h"

namespace gorrim {

// The two lookups are independent: one may succeed while the other stays null, and ready() is then
// false. Calling this again replaces both references.
void FPSItemHolder::Find(GameObject& view) {
  GameObject& root = view.transform().root().gameObject();
  character_ = root.GetComponent<CharacterSystem>();
  if (!character_) character_ = root.GetComponentInChildren<CharacterSystem>();
  controller_ = root.GetComponent<FPSController>();
  if (!controller_) controller_ = root.GetComponentInChildren<FPSController>();
}

CharacterInventory* FPSItemHolder::inventory() const {
  CharacterSystem* c = character();
  if (!c) return nullptr;
  if (CharacterInventory* inv = CharacterInventory::Of(c)) return inv;
  return c->gameObject().GetComponent<CharacterInventory>();
}

Transform* FPSItemHolder::cameraTransform() const {
  FPSController* c = controller();
  if (!c) return nullptr;
  if (Camera* camera = c->FPSCamera.get()) return &camera->transform();
  return &c->transform();
}

Vec3 FPSItemHolder::cameraPosition() const {
  const Transform* t = cameraTransform();
  return t ? t->position() : Vec3(0.0f);
}

Vec3 FPSItemHolder::cameraForward() const {
  const Transform* t = cameraTransform();
  // Without a controller the position is the origin and the direction the engine's default
  // forward, so both calls still return usable values.
  return t ? t->forward() : math::kForward;
}

bool FPSItemHolder::HasAmmunition(const ItemData* item, bool infinity) const {
  CharacterInventory* inv = inventory();
  if (!item || infinity || !inv) return true;
  return inv->CheckItem(item, 1);
}

void FPSItemHolder::Consume(const ItemData* item, bool infinity, int32_t count) const {
  CharacterInventory* inv = inventory();
  if (!item || infinity || !inv || count < 1) return;
  inv->RemoveItemSync(item, count);
}

void FPSItemHolder::Hide(GameObject& view, bool visible) {
  // The flag is the wanted visibility: true shows the renderers and false hides them, whatever the
  // method's name suggests.
  for (Renderer* r : view.GetComponentsInChildren<Renderer>(true)) r->SetEnabled(visible);
}

}  // namespace gorrim
