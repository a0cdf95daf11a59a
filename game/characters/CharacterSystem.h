#pragma once
// A character of the game: the player's or another one. This first form carries the
// identity that spawning hands over (who it belongs to, its team and saved-character key)
// and whether it is this peer's own; movement, combat and the damage base join it with
// the character subsystem.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace gorrim {

class NetworkView;

class CharacterSystem : public Component {
 public:
  std::string ID;            // peer id of the owner ("0" host / offline player)
  std::string Team;
  std::string CharacterKey;  // key of the saved character
  std::string UserName;
  std::string UserID;
  bool IsMine = false;       // recomputed every frame

  // Takes the player's identity; the host forwards it to the other peers.
  void ReceivePlayerInfo(std::string id, std::string team, std::string characterKey, std::string userName,
                         std::string userID);
  // "receivePlayerInfo" on the other peers.
  void receivePlayerInfo(std::string id, std::string team, std::string characterKey, std::string userName, std::string userID);
  // IsMine = the registry's session has this character's ID as the local player id.
  void UpdateIsMine();

  void OnCreate() override;
  void OnUpdate() override;

  NetworkView* networkView() const { return netView_.get(); }

 protected:
  Ref<NetworkView> netView_;
};

void RegisterCharacterSystem();

}  // namespace gorrim
