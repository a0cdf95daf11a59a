#pragma once
// Builds the local player's character once the session's level has loaded, keeps a reference
// to it (read by the HUD, input and item code) and saves it every few seconds.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RemoteCall.h"
#include "engine/core/TypeRegistry.h"
#include "engine/gui/AssetRefs.h"
#include "game/core/LocalPlayer.h"

namespace gorrim {

class CharacterSystem;
class GameObject;
class NetworkView;

// The playing character (playingCharacter) is its LocalPlayer base.
class PlayerManager : public LocalPlayer {
 public:
  static constexpr RemoteCall kRequestSpawnRpc{"RequestSpawn", RpcFrom::Any};
  static constexpr RemoteCall kSpawnedCallbackRpc{"spawnedCallback", RpcFrom::Host};

  GuiSkinRef skin;  // skin of its GUI pass; the style manager's first skin when unset
  float SaveInterval = 5;
  bool SavePlayer = true;
  bool ManualSpawn = false;    // the session's after-load step does not spawn
  bool DisabledSpawn = false;  // the GUI-pass spawn request is off
  Ref<GameObject> BlackIns;    // switched off and on around each GUI-pass spawn request

  void RequestSpawnPlayer();
  void RequestSpawnWithTeam(std::string team);
  void RequestSpawnWithTeamSpawner(std::string team, int spawner);
  bool InstantiatePlayerObject(const std::string& playerID, const std::string& userID, const std::string& userName,
                               const std::string& characterKey, int index, const std::string& team, int spawner);
  // "RequestSpawn" on the host: the sender of the call is the player the character is for.
  void RequestSpawn(std::string playerID, std::string userID, std::string userName, std::string characterKey, int32_t index,
                    std::string team, int32_t spawner, const MessageInfo& info);
  // The host's check of a "RequestSpawn": for the sender itself, and only while it has no
  // character (one character per peer at a time).
  const char* CheckRequestSpawn(const std::string& playerID, const std::string& userID, const std::string& userName,
                                const std::string& characterKey, int32_t index, const std::string& team, int32_t spawner,
                                const MessageInfo& info);
  // "spawnedCallback" on the client.
  void spawnedCallback();
  void findPlayerCharacter();
  void RemovePlayerCharacter(const std::string& id);
  void Reset();

  void OnStart() override;
  void OnUpdate() override;
  void OnGui() override;
  // Quitting saves the playing character once more, so the last seconds of play are kept.
  void OnApplicationQuit() override;

 private:
  void SpawnLocal(int spawner);
  GuiSkin* Skin() const;
  bool styleSkin_ = false;  // skin was unset at first-frame set-up: use the style manager's
  float timeTemp_ = 0;
  // A client's spawn request is under way: no further request until the host answers (or
  // kRequestRetrySeconds pass), so that one player never gets several characters.
  bool requestPending_ = false;
  float requestTime_ = 0;
  bool savePlayerTemp_ = true;
  Ref<NetworkView> netView_;
};

void RegisterSessionTypes();

}  // namespace gorrim
