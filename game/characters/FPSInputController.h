#pragma once
// Keyboard and mouse controls of a character (on the character itself): WASD walks, the
// mouse looks, Fire1/Fire2 use the held item, F uses what is ahead (or leaves a vehicle), R
// reloads. The touch controller switches it off on the playing character.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class CharacterDriver;
class FPSController;

class FPSInputController : public Component {
 public:
  Ref<FPSController> FPSmotor;
  Ref<CharacterDriver> Driver;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace gorrim
