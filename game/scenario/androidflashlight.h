#pragma once
// The flashlight's touch button: shown exactly while the flashlight's first-person model
// ("FlashLight_FPS(Clone)") exists; ToggleSpotlight() switches its light ("on") off and on.
// The light is remembered once found, so a light switched off can be switched on again.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class GameObject;

class androidflashlight : public Component {
 public:
  Ref<GameObject> spotlight;   // the light object "on", once found
  Ref<GameObject> button;      // the touch button
  Ref<GameObject> flashlight;  // the held model, looked up every frame

  void ToggleSpotlight();

  void OnUpdate() override;
};

}  // namespace gorrim
