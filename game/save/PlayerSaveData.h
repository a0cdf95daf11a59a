#pragma once
// One saved player record: what a character carries and where it stood, per player identity,
// level, character and player name. The store keeps it under eleven keys; peers exchange it
// as one line of text (PlayerSave::PlayerSaveDataText / GetSaveDataFromText).
#include <cstdint>
#include <string>

#include "engine/core/Field.h"

namespace gorrim {

struct PlayerSaveData {
  std::string UID;           // identity of the player who owns the record
  std::string ItemData;      // the inventory's item list text
  std::string EquipData;     // the inventory's attachment text
  int32_t FPSItemIndex = 0;  // slot of the item held in the first-person view
  std::string PlayerName;
  std::string CharacterKey;
  std::string Position;   // "x,y,z"
  std::string LevelName;  // level loaded when the record was made
  int32_t Food = 0;
  int32_t Water = 0;
  int32_t Health = 0;

  bool operator==(const PlayerSaveData&) const = default;

  static void Describe(RecordFields<PlayerSaveData>& f) {
    f.Field("UID", &PlayerSaveData::UID)
        .Field("ItemData", &PlayerSaveData::ItemData)
        .Field("EquipData", &PlayerSaveData::EquipData)
        .Field("FPSItemIndex", &PlayerSaveData::FPSItemIndex)
        .Field("PlayerName", &PlayerSaveData::PlayerName)
        .Field("CharacterKey", &PlayerSaveData::CharacterKey)
        .Field("Position", &PlayerSaveData::Position)
        .Field("LevelName", &PlayerSaveData::LevelName)
        .Field("Food", &PlayerSaveData::Food)
        .Field("Water", &PlayerSaveData::Water)
        .Field("Health", &PlayerSaveData::Health);
  }
};

}  // namespace gorrim
