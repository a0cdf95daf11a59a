#pragma once
// The run button on touch screens: Run() sets the player's sprint multiplier to 1.4 (it stays
// until something else changes it). The player's controllers are looked up every frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class CharacterDriver;
class FPSController;

class AndroidRun : public Component {
 public:
  static constexpr float kRunBoost = 1.4f;

  Ref<FPSController> FPSmotor;  // the player's, refreshed every frame
  Ref<CharacterDriver> Driver;  // the player's, refreshed every frame

  void Run();

  void OnUpdate() override;
};

}  // namespace gorrim
