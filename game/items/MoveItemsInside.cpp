#include "game/items/MoveItemsInside.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

namespace gorrim {

void MoveItemsInside::OnStart() {
  listok = world().Find(kNoteName);
  for (size_t i = 0; i < kItemNames.size(); ++i) items[i] = world().Find(kItemNames[i]);
}

void MoveItemsInside::OnTriggerEnter(Collider& other) {
  // An item is usually a body with its collider on a child; either object counts as it.
  GameObject* entering = &other.gameObject();
  Rigidbody* body = other.attachedRigidbody();
  GameObject* bodyObject = body ? &body->gameObject() : nullptr;
  bool listed = false;
  for (const Ref<GameObject>& item : items)
    if (GameObject* go = item.get(); go && (go == entering || go == bodyObject)) listed = true;
  if (!listed) return;
  if (GameObject* note = listok.get())
    if (Renderer* renderer = note->GetComponent<Renderer>()) renderer->SetMaterial(listokNew);
}

}  // namespace gorrim
