#pragma once
// Tells a character's controller which first-person camera is its view.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class FPSCamera;

class PlayerView : public Component {
 public:
  Ref<FPSCamera> FPScamera;  // the first FPSCamera among the children when unset

  void OnCreate() override;
};

}  // namespace gorrim
