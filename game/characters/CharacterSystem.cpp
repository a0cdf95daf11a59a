#include "game/characters/CharacterSystem.h"

#include "engine/core/GameObject.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/core/Fendrel.h"
#include "game/core/GameManager.h"

namespace gorrim {

namespace {
constexpr Name kReceivePlayerInfo = "receivePlayerInfo";
}

void CharacterSystem::OnCreate() { netView_ = gameObject().GetComponent<NetworkView>(); }

void CharacterSystem::OnUpdate() { UpdateIsMine(); }

void CharacterSystem::UpdateIsMine() {
  auto* gm = Fendrel::gameManager().get();
  IsMine = gm && gm->PlayerID == ID;
}

void CharacterSystem::ReceivePlayerInfo(std::string id, std::string team, std::string characterKey, std::string userName,
                                        std::string userID) {
  ID = std::move(id);
  Team = std::move(team);
  CharacterKey = std::move(characterKey);
  UserName = std::move(userName);
  UserID = std::move(userID);
  UpdateIsMine();
  if (netView_ && world().system<Network>().isServer())
    netView_->RPC(kReceivePlayerInfo, RpcTarget::Others, ID, Team, CharacterKey, UserName, UserID);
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

void RegisterCharacterSystem() {
  TypeRegistry::Global()
      .Register<CharacterSystem>("CharacterSystem")
      .Field("ID", &CharacterSystem::ID)
      .Field("Team", &CharacterSystem::Team)
      .Field("CharacterKey", &CharacterSystem::CharacterKey)
      .Field("UserName", &CharacterSystem::UserName)
      .Field("UserID", &CharacterSystem::UserID)
      .Rpc<&CharacterSystem::receivePlayerInfo>(kReceivePlayerInfo, RpcFrom::Host);
}

}  // namespace gorrim
