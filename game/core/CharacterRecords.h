#pragma once
// What a character asks of the player save store: to apply a record sent to it, and to start
// its record again when it dies. The store (game/save/PlayerSave) implements it; characters
// reach it through the registry, Fendrel::playerSave().As<CharacterRecords>(), without
// depending on the saves, which are built on the characters and their inventories.
#include <string>

namespace gorrim {

class CharacterSystem;

class CharacterRecords {
 public:
  // Decodes a record line and applies it to `character`; a refused line changes nothing.
  virtual void ReceiveDataAndApply(const std::string& datatext, CharacterSystem* character) = 0;
  // Resets the record of that identity, character and name in the loaded level.
  virtual void DeleteSave(const std::string& userID, const std::string& characterKey, const std::string& userName) = 0;

 protected:
  ~CharacterRecords() = default;
};

}  // namespace gorrim
