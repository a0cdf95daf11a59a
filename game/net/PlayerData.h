/*
 * A plain record of one player's standing in the session, whose Describe lists every member under
 * its own name so that code working on record fields can handle the struct without knowing its
 * layout.
 */
#pragma once
// One roster entry.
#include <string>

#include "engine/core/Field.h"

namespace gorrim {

struct PlayerData {
  // Decimal text of the peer number; "0" is the host's own entry.
  std::string ID;
  int Score = 0;
  std::string Team;
  int Dead = 0;
  std::string Name;
  bool IsConnected = true;
  std::string GameKey;
  float ConnectedTime = 0;  // time of the last roster report for this entry
  float Delay = 0;          // reserved

  static void Describe(RecordFields<PlayerData>& f) {
    f.Field("ID", &PlayerData::ID)
        .Field("Score", &PlayerData::Score)
        .Field("Team", &PlayerData::Team)
        .Field("Dead", &PlayerData::Dead)
        .Field("Name", &PlayerData::Name)
        .Field("IsConnected", &PlayerData::IsConnected)
        .Field("GameKey", &PlayerData::GameKey)
        .Field("ConnectedTime", &PlayerData::ConnectedTime)
        .Field("Delay", &PlayerData::Delay);
  }
};

}  // namespace gorrim
