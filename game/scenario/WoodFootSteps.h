#pragma once
// A wooden floor: while the player stands in this trigger volume their WoodFoot steps sound
// instead of the normal CharacterFootStep.
//
// Expects: the player object "Character_Salary(Clone)" carrying both footstep components.
#include "engine/core/Component.h"

namespace gorrim {

class WoodFootSteps : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void UseWood(Collider& other, bool wood);
};

}  // namespace gorrim
