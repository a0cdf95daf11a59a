#include "game/characters/CharacterSystem.h"

#include "engine/core/GameObject.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/characters/Crosshair.h"

namespace gorrim {

void CharacterSystem::ReceivePlayerInfo(std::string id, std::string team, std::string characterKey, std::string userName,
                                        std::string userID) {
  ID = std::move(id);
  Team = std::move(team);
  CharacterKey = std::move(characterKey);
  UserName = std::move(userName);
  UserID = std::move(userID);
  UpdateIsMine();
  // Buffered, so that peers joining later learn whose body it is too; the entry goes with
  // the body's identity when the body is destroyed through the network.
  const Network* net = world().findSystem<Network>();
  // The account identity stays on the host: the others take only ID and key, and a player
  // identity seen by every peer could be claimed by any of them to reach its saved records.
  if (networkViewer && net && net->isServer())
    networkViewer->RPC(kReceivePlayerInfoRpc, RpcTarget::OthersBuffered, ID, Team, CharacterKey, UserName, std::string());
}

// The other peers take only what identifies the body; team and account stay the host's
// business.
void CharacterSystem::receivePlayerInfo(std::string id, std::string, std::string characterKey, std::string, std::string) {
  ID = std::move(id);
  CharacterKey = std::move(characterKey);
  UpdateIsMine();
}

Crosshair* CharacterSystem::EquippedCrosshair() const {
  for (Crosshair* c : gameObject().GetComponentsInChildren<Crosshair>())
    if (c->enabled()) return c;
  return nullptr;
}

}  // namespace gorrim
