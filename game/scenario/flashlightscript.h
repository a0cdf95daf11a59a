#pragma once
// The flashlight on a keyboard: the Z key switches the light object "on" off and on. The
// light is looked up once, when created; without one the error line
// "еблан не туда скрипт наложил" is written (the component sits on the wrong object).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class GameObject;

class flashlightscript : public Component {
 public:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  Ref<GameObject> spotlight;
};

}  // namespace gorrim
