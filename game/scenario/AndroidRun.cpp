#include "game/scenario/AndroidRun.h"

#include "engine/core/World.h"
#include "game/characters/CharacterDriver.h"
#include "game/characters/CharacterMotor.h"
#include "game/characters/FPSController.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void AndroidRun::OnUpdate() {
  GameObject* player = world().Find(scenario::kPlayerObject);
  if (!player) return;
  FPSmotor = player->GetComponent<FPSController>();
  Driver = player->GetComponent<CharacterDriver>();
}

void AndroidRun::Run() {
  if (!FPSmotor) return;
  // The controller links its motor when it starts; before that the motor on its object is it.
  CharacterMotor* motor = FPSmotor->motor ? FPSmotor->motor.get() : FPSmotor->gameObject().GetComponent<CharacterMotor>();
  if (motor) motor->boostMults = kRunBoost;
}

}  // namespace gorrim
