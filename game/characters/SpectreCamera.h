#pragma once
// The spectator camera: it looks at what the player is shown when not playing a body, above
// all the dead replacement of a character that died with its spectator flag set
// (DamageManager::spectreThis). Every frame, while it has an object, it takes the object's
// position as its point, turns toward it (normalised interpolation, factor 10 x frame time)
// and sits at the point plus PositionOffset. Active switches the camera and the sound
// listener on its own object together.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class AudioListener;
class Camera;
class GameObject;

class SpectreCamera : public Component {
 public:
  Vec3 LookAtPosition{0.0f};
  Vec3 PositionOffset{0.0f, 2.0f, 3.0f};
  Ref<GameObject> LookAtObject;  // followed while it exists

  void LookingAt(Vec3 position) { LookAtPosition = position; }
  void LookingAtObject(GameObject* obj) { LookAtObject = obj; }
  void Active(bool active);
  bool lookingAtSomething() const { return lookAtSomething; }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  bool lookAtSomething = false;
  Ref<AudioListener> audioList;
};

}  // namespace gorrim
