#pragma once
// The spectator camera: what it should look at when the player is not playing a body (a
// dead character's replacement, a point of interest). This form only keeps the target; the
// orbiting follow is added with the cameras.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class GameObject;

class SpectreCamera : public Component {
 public:
  Vec3 LookAtPosition{0.0f};
  Vec3 PositionOffset{0.0f, 2.0f, 3.0f};
  Ref<GameObject> LookAtObject;  // followed while it exists

  void LookingAt(Vec3 position) { LookAtPosition = position; }
  void LookingAtObject(GameObject* obj) { LookAtObject = obj; }
};

}  // namespace gorrim
