#include "game/characters/CharacterSystem.h"

#include "engine/core/GameObject.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/characters/Crosshair.h"

namespace gorrim {

void CharacterSystem::ReceivePlayerInfo(std::string id, std::string team, std::string characterKey, std::string userName,
                                        std::string userID) {
  receivePlayerInfo(std::move(id), std::move(team), std::move(characterKey), std::move(userName), std::move(userID));
  const Network* net = world().findSystem<Network>();
  if (networkViewer && net && net->isServer())
    networkViewer->RPC(kReceivePlayerInfoRpc, RpcTarget::Others, ID, Team, CharacterKey, UserName, UserID);
}

void CharacterSystem::receivePlayerInfo(std::string id, std::string team, std::string characterKey, std::string userName,
                                        std::string userID) {
  ID = std::move(id);
  Team = std::move(team);
  CharacterKey = std::move(characterKey);
  UserName = std::move(userName);
  UserID = std::move(userID);
  UpdateIsMine();
}

Crosshair* CharacterSystem::EquippedCrosshair() const {
  for (Crosshair* c : gameObject().GetComponentsInChildren<Crosshair>())
    if (c->enabled()) return c;
  return nullptr;
}

}  // namespace gorrim
