#pragma once
// A spawn area: the object's position is its centre and its local scale its size. Characters
// are placed on the ground at a whole-unit offset inside it.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace gorrim {

class GameObject;

class PlayerSpawner : public Component {
 public:
  Vec3 Offset{0, 1, 0};  // added to the ground point

  // A random ground point inside the area.
  Vec3 SpawnPoint();
  // Copies the template at a spawn point (through the network when networked).
  GameObject* Spawn(const GameObject& templateRoot);
  // The ground below `position` (within 1000 units) plus Offset, or `position` unchanged.
  Vec3 DetectGround(const Vec3& position);
};

}  // namespace gorrim
