#pragma once
// Catch volume: the player object ("Character_Salary(Clone)", exact name) that enters this
// trigger is removed outright. Its dead replacement and the player manager's reaction to a
// missing character follow from the removal. A catch is the end of the attempt: on the
// authoritative peer the caught character's saved record of this level is reset first, so
// the next body starts the level fresh instead of where it was caught.
#include "engine/core/Component.h"

namespace gorrim {

class attacpl : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace gorrim
