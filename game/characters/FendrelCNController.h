#pragma once
// The touch-screen controls of the local player: the walking stick, the look pad and the
// on-screen buttons drive the playing character's FPSController (or its vehicle seat). It
// lives once in the scene and attaches to whichever character the player manager reports as
// playing, switching off that character's keyboard controller. Every frame it also casts the
// look ray from the first-person camera; "Fire3" casts the use ray.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class CharacterDriver;
class FPSController;

class FendrelCNController : public Component {
 public:
  Ref<FPSController> FPSmotor;
  Ref<CharacterDriver> Driver;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace gorrim
