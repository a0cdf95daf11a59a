#pragma once
// Catch volume: the player object ("Character_Salary(Clone)", exact name) that enters this
// trigger is removed outright. Its dead replacement and the player manager's reaction to a
// missing character follow from the removal.
#include "engine/core/Component.h"

namespace gorrim {

class attacpl : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace gorrim
