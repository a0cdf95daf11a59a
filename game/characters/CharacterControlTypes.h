#pragma once

namespace gorrim {

// Registers the character bodies, their companions, the motor, the first-person controller
// and view, the input controllers and the vehicle seat and driver, and adds the movement
// and combat fields and calls to CharacterSystem. Call after RegisterCharacterTypes.
// Idempotent.
void RegisterCharacterControlTypes();

}  // namespace gorrim
