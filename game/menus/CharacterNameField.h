#pragma once
// A text field over the object's rectangle in which the player types a character's name; the
// text is kept in the `Text` element on the same object (which the field draws, so that
// element starts disabled), where CharacterCreatorCanvas reads it.
#include "engine/core/Component.h"

namespace gorrim {

class CharacterNameField : public Component {
 public:
  int fontSize = 26;
  void OnGui() override;
};

}  // namespace gorrim
