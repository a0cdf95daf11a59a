#pragma once
// Base of every character: the player's body and the others. It is a DamageManager (hit
// points, death, dead replacement, and the identity fields ID, Team, UserName, UserID and
// IsMine) plus the identity spawning hands over: the saved-character key. Movement, combat
// and the companions join it with the full character classes.
#include <string>

#include "engine/core/Name.h"
#include "game/characters/DamageManager.h"

namespace gorrim {

class Crosshair;

class CharacterSystem : public DamageManager {
 public:
  static constexpr Name kReceivePlayerInfoRpc = "receivePlayerInfo";

  std::string CharacterKey;  // key of the saved character

  // Takes the player's identity; the host forwards it to the other peers.
  void ReceivePlayerInfo(std::string id, std::string team, std::string characterKey, std::string userName,
                         std::string userID);
  // "receivePlayerInfo" on the other peers (from the host only).
  void receivePlayerInfo(std::string id, std::string team, std::string characterKey, std::string userName, std::string userID);

  // "OnThisThingDead": a plain character keeps nothing to hand on; subclasses override.
  virtual void OnThisThingDead() {}

  // The crosshair of the first-person item this character holds: the first enabled
  // Crosshair active in its hierarchy (the inventory keeps only the equipped first-person
  // item active). Null when it holds none.
  Crosshair* EquippedCrosshair() const;
};

}  // namespace gorrim
