#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace gorrim {

Rigidbody* Collider::attachedRigidbody() const {
  for (Transform* t = &gameObject().transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->enabled()) return rb;
  return nullptr;
}

Bounds Collider::bounds() const { return Bounds{gameObject().transform().position(), Vec3(0.0f)}; }
void Collider::OnEnable() {}
void Collider::OnDisable() {}
void Collider::OnDestroy() {}

}  // namespace gorrim
