#pragma once
// The first-person camera node of a character: the camera and the node under which held
// items are shown.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class Camera;
class GameObject;

class FPSCamera : public Component {
 public:
  Ref<Camera> MainCamera;       // this object's camera when unset
  Ref<GameObject> FPSItemView;  // where first-person items hang

  void OnCreate() override;
};

}  // namespace gorrim
