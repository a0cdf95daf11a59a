#pragma once
// One saved character of the player: its name, its key in the save store and the preset it
// was created from.
#include <cstdint>
#include <string>

#include "engine/core/Field.h"

namespace gorrim {

struct CharacterSaveData {
  std::string PlayerName;
  std::string CharacterKey;
  int32_t CharacterIndex = 0;  // row of the character preset table

  bool operator==(const CharacterSaveData&) const = default;

  static void Describe(RecordFields<CharacterSaveData>& f) {
    f.Field("PlayerName", &CharacterSaveData::PlayerName)
        .Field("CharacterKey", &CharacterSaveData::CharacterKey)
        .Field("CharacterIndex", &CharacterSaveData::CharacterIndex);
  }
};

}  // namespace gorrim
