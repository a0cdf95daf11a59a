#pragma once
// The player's footsteps on wooden floors: the character's footsteps (CharacterFootStep)
// with the wooden floor's clips. Placed disabled on the player; the WoodFootSteps volumes
// switch it on, and the player's other footsteps off, while the player is inside.
//
// Expects: a CharacterMotor and an AudioSource on the same object.
#include "game/characters/CharacterFootStep.h"

namespace gorrim {

class WoodFoot final : public CharacterFootStep {};

}  // namespace gorrim
