#pragma once
// The touch-screen controls of the local player: the walking stick, the look pad and the
// on-screen buttons drive the playing character's FPSController (or its vehicle seat). It
// lives once in the scene and attaches to whichever character the player manager reports as
// playing. Every frame it also casts the look ray from the first-person camera; "Fire3"
// casts the use ray.
//
// It acts only while the touch controls are the input in use (Input::kind, docs/input.md):
// then it switches the playing character's keyboard controller off; once a keyboard and
// mouse are back in use it switches that controller on again and stays idle.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class CharacterDriver;
class FPSController;
class FPSInputController;

class FendrelCNController : public Component {
 public:
  Ref<FPSController> FPSmotor;
  Ref<CharacterDriver> Driver;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  Ref<FPSInputController> switchedOff_;  // the keyboard controller this one switched off
};

}  // namespace gorrim
