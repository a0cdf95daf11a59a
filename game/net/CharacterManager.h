#pragma once
// The table of character presets, the index of the one to spawn and the saved character
// chosen for play.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/net/CharacterPreset.h"
#include "game/save/CharacterSaveData.h"

namespace gorrim {

class CharacterManager : public Component {
 public:
  int CharacterIndex = 0;
  std::vector<CharacterPreset> CharacterPresets;
  CharacterSaveData SelectedCharacter;  // the saved character chosen for play

  // Creates a character of the preset chosen with SelectCreateCharacter: with a save store
  // it gets a key of its own and enters the catalog (PlayerSave::AddCharacter); then it is
  // the character chosen for play (SetupCharacter): the session's name and key, and the
  // preset to spawn. False, changing nothing, without a session or for an empty name or
  // one the save store refuses.
  bool CreateCharacter(std::string characterName);
  // Chooses a saved character: its preset becomes the one to spawn and its name and key
  // the session's.
  void SetupCharacter(const CharacterSaveData& character);
  // Spawns SelectedCharacter's preset again (its name and key become the session's).
  void SetCharacter();
  // Starts creating a character from preset `index`.
  void SelectCreateCharacter(int index);
  // Deletes a saved character from the player save store, when there is one.
  void RemoveCharacter(const CharacterSaveData& character);

  const CharacterSaveData& characterCreate() const { return characterCreate_; }

 private:
  // With a preset table: CharacterIndex into its rows, and the session takes the selected
  // character's name and key.
  void Select();
  CharacterSaveData characterCreate_;
};

}  // namespace gorrim
