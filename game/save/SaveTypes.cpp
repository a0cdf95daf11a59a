// Registration of the save components.
#include "engine/core/TypeRegistry.h"
#include "engine/net/NetEvents.h"
#include "game/characters/CharacterSystem.h"
#include "game/save/PlayerSave.h"
#include "game/save/SceneSave.h"

namespace gorrim {

void RegisterSaveTypes() {
  auto& r = TypeRegistry::Global();
  // "SaveToServer" and "RequestLoadFromServer" come from any client, to the host only, and
  // carry only records and keys under the sender's own identity (the host checks). The host
  // alone answers, and alone applies a record to a character ("ApplyData", declared with the
  // character: CharacterSystem::kApplyDataRpc).
  r.Register<PlayerSave>("PlayerSave")
      .Field("MainCharacter", &PlayerSave::MainCharacter)
      .Method<static_cast<void (PlayerSave::*)()>(&PlayerSave::DeleteSave)>("DeleteSave")
      .Message<&PlayerSave::OnPlayerDisconnected>(net::kOnPlayerDisconnected)
      .Message<&PlayerSave::OnServerInitialized>(net::kOnServerInitialized)
      .Rpc<&PlayerSave::SaveToServer, &PlayerSave::CheckSaveToServer>(PlayerSave::kSaveToServer)
      .Rpc<&PlayerSave::RequestLoadFromServer, &PlayerSave::CheckRequestLoadFromServer>(PlayerSave::kRequestLoadFromServer)
      .Rpc<&PlayerSave::ReceiveFromServer>(PlayerSave::kReceiveFromServer);
  r.Register<SceneSave>("SceneSave")
      .Field("AutoSave", &SceneSave::AutoSave)
      .Field("SaveInterval", &SceneSave::SaveInterval)
      .Field("ClearEveryplay", &SceneSave::ClearEveryplay)
      .Method<&SceneSave::SaveObjectPlacing>("SaveObjectPlacing")
      .Method<&SceneSave::LoadObjectPlacing>("LoadObjectPlacing")
      .Method<&SceneSave::ClearObjectPlacing>("ClearObjectPlacing")
      .Method<&SceneSave::LevelLoaded>("LevelLoaded");
}

}  // namespace gorrim
