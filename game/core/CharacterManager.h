#pragma once
// The table of character presets and the index of the one to spawn.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/CharacterPreset.h"

namespace gorrim {

class CharacterManager : public Component {
 public:
  int CharacterIndex = 0;
  std::vector<CharacterPreset> CharacterPresets;

  // Sets the session's player name; false when there is no session or the name is empty.
  bool CreateCharacter(std::string characterName);
};

}  // namespace gorrim
