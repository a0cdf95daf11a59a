/*
 * Takes a player from a chosen character to a body in the level. The character selection puts
 * name, key and preset index where SpawnLocal reads them; SpawnLocal then builds the body here or,
 * on a client, asks the host by remote call. The host checks the request, binds the sender's
 * identity, lets a spawn area place the copy and applies the saved record to it. From then on the
 * per-frame update keeps hold of the local body and saves it at intervals, while the GUI pass asks
 * for a new one whenever none is held.
 */
#include "game/net/PlayerManager.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Physics.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/MouseLock.h"
#include "game/core/Fendrel.h"
#include "game/core/FendrelManager.h"
#include "game/core/StyleManager.h"
#include "game/net/CharacterManager.h"
#include "game/net/FirstScene.h"
#include "game/net/GameManager.h"
#include "game/net/PlayerSpawner.h"
#include "game/save/PlayerSave.h"

namespace gorrim {

namespace {
constexpr float kRequestRetrySeconds = 5.0f;
}  // namespace

// ---- CharacterManager --------------------------------------------------------------------

bool CharacterManager::CreateCharacter(std::string characterName) {
  auto* gm = Fendrel::gameManager().get();
  if (!gm || characterName.empty()) return false;
  // The preset index is the one SelectCreateCharacter stored last; the key stays empty unless a
  // save store assigns one.
  CharacterSaveData created{std::move(characterName), "", characterCreate_.CharacterIndex};
  // With a save store the character is keyed and listed in the catalog (or refused, for a
  // name a record cannot carry); without one it plays this session only.
  if (PlayerSave* save = Fendrel::playerSave().get()) {
    std::optional<CharacterSaveData> stored = save->AddCharacter(created.PlayerName, created.CharacterIndex);
    if (!stored) return false;
    // The stored version replaces the typed one, because the store trims the name and draws the
    // key.
    created = *stored;
  }
  // Set here as well as in Select, which returns early when the preset table is empty.
  gm->UserName = created.PlayerName;
  gm->CharacterKey = created.CharacterKey;
  SetupCharacter(created);
  return true;
}

// Both members must be set before Select runs: it takes the name and key from SelectedCharacter
// and the preset from CharacterIndex.
void CharacterManager::SetupCharacter(const CharacterSaveData& character) {
  SelectedCharacter = character;
  CharacterIndex = character.CharacterIndex;
  Select();
}

// Goes back to the preset of the selected character, undoing a change made to CharacterIndex
// alone.
void CharacterManager::SetCharacter() {
  CharacterIndex = SelectedCharacter.CharacterIndex;
  Select();
}

// Brings the index into the table, so one saved with a longer table still names a row: with 3
// presets, 7 becomes 2 and -1 becomes 0. An empty table has to leave first, since std::clamp needs
// a low bound that is not above the high one, and here they would be 0 and -1.
void CharacterManager::Select() {
  if (CharacterPresets.empty()) return;
  CharacterIndex = std::clamp(CharacterIndex, 0, static_cast<int>(CharacterPresets.size()) - 1);
  if (auto* gm = Fendrel::gameManager().get()) {
    gm->UserName = SelectedCharacter.PlayerName;
    gm->CharacterKey = SelectedCharacter.CharacterKey;
  }
}

// Starts a new draft that holds only the preset; CreateCharacter adds the name later.
void CharacterManager::SelectCreateCharacter(int index) { characterCreate_ = CharacterSaveData{"", "", index}; }

void CharacterManager::RemoveCharacter(const CharacterSaveData& character) {
  if (PlayerSave* save = Fendrel::playerSave().get()) save->RemoveCharacter(character);
}

// ---- PlayerSpawner -----------------------------------------------------------------------

Vec3 PlayerSpawner::SpawnPoint() {
  // Half of each scale is cut to a whole number: a scale of 5 gives a reach of 2, a scale of 1
  // gives 0. The height is not varied; DetectGround settles it.
  Vec3 p = transform().position();
  Vec3 s = transform().localScale();
  auto hx = static_cast<int>(s.x * 0.5f);
  auto hz = static_cast<int>(s.z * 0.5f);
  Random& rng = world().random();
  int dx = rng.Range(-hx, hx);
  int dz = rng.Range(-hz, hz);
  return DetectGround(p + Vec3(static_cast<float>(dx), 0.0f, static_cast<float>(dz)));
}

// The ray starts at the position and goes down, so the spawn area must stand above the ground it
// is to find. Offset is added only on a hit.
Vec3 PlayerSpawner::DetectGround(const Vec3& position) {
  auto hit = world().system<Physics>().Raycast(position, -math::kUp, 1000.0f);
  return hit ? hit->point + Offset : position;
}

GameObject* PlayerSpawner::Spawn(const GameObject& templateRoot) {
  Vec3 point = SpawnPoint();
  world().log().Info("Spawn " + templateRoot.name);
  Network& net = world().system<Network>();
  if (net.isClient() || net.isServer()) return net.Instantiate(templateRoot, point, math::kIdentity, 0);
  return &world().Instantiate(templateRoot, point, math::kIdentity);
}

// ---- PlayerManager -----------------------------------------------------------------------

void PlayerManager::OnStart() {
  netView_ = gameObject().GetComponent<NetworkView>();
  // Keeps the configured value, which Reset puts back after a session has changed SavePlayer.
  savePlayerTemp_ = SavePlayer;
  // Decided once: a style manager that appears later is not picked up. Skin looks the manager up
  // again on each call, so one that has gone gives null.
  styleSkin_ = skin.empty() && Fendrel::styleManager();
}

GuiSkin* PlayerManager::Skin() const {
  if (!skin.empty()) return skin.get();
  const StyleManager* style = styleSkin_ ? Fendrel::styleManager().get() : nullptr;
  return style ? style->GetSkin(0) : nullptr;
}

// Drops the pending mark too, so that a request left unanswered does not hold back the next one.
void PlayerManager::Reset() {
  requestPending_ = false;
  ManualSpawn = false;
  DisabledSpawn = false;
  SavePlayer = savePlayerTemp_;
}

// -1 lies outside every spawner list, which InstantiatePlayerObject turns into a random choice.
void PlayerManager::RequestSpawnPlayer() { SpawnLocal(-1); }

void PlayerManager::RequestSpawnWithTeam(std::string team) {
  world().log().Info("Request Spawn with team :" + team);
  // The team goes through the game manager because SpawnLocal reads it there; without a game
  // manager the spawn goes on with an empty team.
  if (auto* gm = Fendrel::gameManager().get()) gm->Team = std::move(team);
  SpawnLocal(-1);
}

void PlayerManager::RequestSpawnWithTeamSpawner(std::string team, int spawner) {
  world().log().Info(fmt::format("Request spawn with team spawner :{} at {}", team, spawner));
  if (auto* gm = Fendrel::gameManager().get()) gm->Team = std::move(team);
  SpawnLocal(spawner);
}

void PlayerManager::SpawnLocal(int spawner) {
  // Comes before the reads below: on a first run UserID may still be empty, and the body would be
  // built without an identity.
  if (PlayerSave* save = Fendrel::playerSave().get()) save->ResolveIdentity();
  auto* gm = Fendrel::gameManager().get();
  auto* cm = Fendrel::characterManager().get();
  std::string playerID = gm ? gm->PlayerID : "", userID = gm ? gm->UserID : "", userName = gm ? gm->UserName : "";
  std::string characterKey = gm ? gm->CharacterKey : "", team = gm ? gm->Team : "";
  int index = cm ? cm->CharacterIndex : 0;
  Network& net = world().system<Network>();
  // A host and a game outside a session both build at once; only a client has to ask.
  if (!net.isClient()) {
    InstantiatePlayerObject(playerID, userID, userName, characterKey, index, team, spawner);
  } else if (netView_) {
    // The GUI pass asks again and again, so repeats are dropped while an answer is due: after a
    // request at 20 s the next goes out at 25 s at the earliest, unless spawnedCallback clears the
    // mark before that.
    if (requestPending_ && world().time() < requestTime_ + kRequestRetrySeconds) return;
    requestPending_ = true;
    requestTime_ = world().time();
    netView_->RPC(kRequestSpawnRpc, RpcTarget::Server, playerID, userID, userName, characterKey, int32_t(index), team,
                  int32_t(spawner));
  }
}

bool PlayerManager::InstantiatePlayerObject(const std::string& playerID, const std::string& userID, const std::string& userName,
                                            const std::string& characterKey, int index, const std::string& team, int spawner) {
  auto* cm = Fendrel::characterManager().get();
  if (!cm) return false;
  // Refused instead of clamped: the index can come from a client's call, and it must name a row of
  // the host's table.
  if (index < 0 || index >= static_cast<int>(cm->CharacterPresets.size())) return false;
  GameObject* tmpl = cm->CharacterPresets[static_cast<size_t>(index)].CharacterTemplate.get();
  std::vector<PlayerSpawner*> spawners = world().FindObjectsOfType<PlayerSpawner>();
  const int count = static_cast<int>(spawners.size());
  // A number outside the list means any spawner: with three of them, -1 and 3 both lead to a
  // random pick, while 0 to 2 are taken as they are.
  if (spawner < 0 || spawner >= count) spawner = world().random().Range(0, count);
  // Must stay ahead of the indexing below, since with no spawner the number just drawn points at
  // nothing.
  if (!tmpl || count == 0) return false;
  GameObject* copy = spawners[static_cast<size_t>(spawner)]->Spawn(*tmpl);
  if (!copy) return false;
  auto* character = copy->GetComponent<CharacterSystem>();
  if (!character) {
    world().log().Error("The character template \"" + tmpl->name + "\" has no CharacterSystem; the copy is removed.");
    world().Destroy(copy);
    return false;
  }
  // The player who controls the character is the authority of its identity: its moves,
  // animations and requests are accepted from that peer, whoever owns the object.
  Network& net = world().system<Network>();
  if (net.isServer() && playerID != "0")
    if (NetworkView* view = copy->GetComponent<NetworkView>()) {
      int peer = -1;
      auto [end, ec] = std::from_chars(playerID.data(), playerID.data() + playerID.size(), peer);
      // The whole text has to be a number: for "12x" from_chars reads 12 but stops before the "x",
      // so nothing is handed over. Peer 0 is the host itself and needs no hand-over.
      if (ec == std::errc() && end == playerID.data() + playerID.size() && peer > 0) {
        net.SetAuthority(*view, peer);
        net.SetViewpoint(peer, *view);  // the host sends this player the state near its character first
      }
    }
  character->ReceivePlayerInfo(playerID, team, characterKey, userName, userID);
  // The key is made of the same four parts WriteData uses, so the body gets what was last saved
  // for this character in this level.
  if (PlayerSave* save = Fendrel::playerSave().get())
    save->InstantiateCharacter(character, PlayerSave::SaveKey(userID, world().activeSceneName(), characterKey, userName));
  auto* gm = Fendrel::gameManager().get();
  // The host comes here for its clients' characters as well, so only the one carrying this
  // device's own player id becomes the playing character.
  if (gm && playerID == gm->PlayerID) playingCharacter = character;
  world().log().Info("Instantiate character : " + character->CharacterKey);
  MouseLock::MouseLocked() = true;
  return true;
}

const char* PlayerManager::CheckRequestSpawn(const std::string& playerID, const std::string&, const std::string&,
                                             const std::string&, int32_t, const std::string&, int32_t, const MessageInfo& info) {
  // The character is built for the peer that sent the call, and a peer plays one at a time.
  if (playerID != std::to_string(info.sender)) return "a peer may only ask for its own character";
  if (CharacterSystem::OfPeer(world(), info.sender)) return "the peer already has a character";
  // Looks by id as well as by peer. A body already due for destruction does not count in this
  // loop.
  for (CharacterSystem* c : world().FindObjectsOfType<CharacterSystem>())
    if (c->ID == playerID && !c->gameObject().destroyPending()) return "the peer already has a character";
  return nullptr;
}

void PlayerManager::RequestSpawn(std::string playerID, std::string userID, std::string userName, std::string characterKey,
                                 int32_t index, std::string team, int32_t spawner, const MessageInfo& info) {
  // The identity a client spawns with is the one its records are kept under; one that
  // another player holds would hand it that player's progress. Such a client still plays
  // (two copies of one installation, host and client, share an identity), without records;
  // one that already plays as another identity gets no second body.
  if (PlayerSave* save = Fendrel::playerSave().get(); save && !save->BindPeerIdentity(info.sender, userID)) {
    // A bound identity at this point means the peer now asks under a different one; an empty
    // result means its first claim was refused.
    if (!save->PeerIdentity(info.sender).empty()) return;
    world().log().Warning(fmt::format("Peer {} plays without saved records.", info.sender));
    userID.clear();
  }
  // Only the asking peer is told, and only once a body exists. After a failure nothing is sent,
  // and the client may ask again when its retry time is over.
  if (InstantiatePlayerObject(playerID, userID, userName, characterKey, index, team, spawner) && netView_)
    netView_->RPC(kSpawnedCallbackRpc, info.sender);
}

// If the body has not reached this client yet the search finds nothing, and OnUpdate repeats it
// each frame during play.
void PlayerManager::spawnedCallback() {
  requestPending_ = false;
  world().log().Info("your character has been spawn on a server side");
  findPlayerCharacter();
}

void PlayerManager::findPlayerCharacter() {
  for (CharacterSystem* c : world().FindObjectsOfType<CharacterSystem>()) {
    // Refreshed before it is read, because the authority over a body is given after the body is
    // created.
    c->UpdateIsMine();
    if (c->IsMine) {
      playingCharacter = c;
      return;
    }
  }
}

void PlayerManager::RemovePlayerCharacter(const std::string& id) {
  Network& net = world().system<Network>();
  for (CharacterSystem* c : world().FindObjectsOfType<CharacterSystem>()) {
    if (c->ID != id) continue;
    NetworkView* view = c->gameObject().GetComponent<NetworkView>();
    if (!view) continue;
    // Needs the view, so it has to come before the object is destroyed. Characters without a view
    // are passed over above.
    net.RemoveRPCs(*view);
    net.Destroy(c->gameObject());
  }
}

void PlayerManager::OnUpdate() {
  auto* gm = Fendrel::gameManager().get();
  if (!gm || !gm->IsPlaying) return;
  if (!playingCharacter) {
    findPlayerCharacter();
    return;
  }
  PlayerSave* save = Fendrel::playerSave().get();
  if (!save) return;
  if (world().time() >= timeTemp_ + SaveInterval) {
    // Moved on even while SavePlayer is off, so switching it on waits for the next interval. With
    // an interval of 5, a save at 12.3 is followed by one at 17.3 or just after.
    timeTemp_ = world().time();
    if (SavePlayer) save->SavePlayer(playingCharacter.get());
  }
}

void PlayerManager::OnApplicationQuit() {
  auto* gm = Fendrel::gameManager().get();
  PlayerSave* save = Fendrel::playerSave().get();
  if (gm && gm->IsPlaying && save && SavePlayer && playingCharacter) save->SavePlayer(playingCharacter.get());
}

void PlayerManager::OnGui() {
  if (GuiSkin* s = Skin()) gui::SetSkin(s);
  auto* gm = Fendrel::gameManager().get();
  // ManualSpawn plays no part here; DisabledSpawn is the switch for this path. A successful local
  // build sets playingCharacter at once, which ends the requests, and on a client SpawnLocal
  // limits them.
  if (DisabledSpawn || !gm || !gm->IsPlaying || playingCharacter) return;
  if (BlackIns) BlackIns->SetActive(false);
  RequestSpawnPlayer();
  if (BlackIns) BlackIns->SetActive(true);
}

// Remote calls are registered under the same constants that send them, so a renamed call stays in
// step on both sides. RequestSpawn is paired with its check, which the network layer runs before
// the handler.
void RegisterSessionTypes() {
  auto& r = TypeRegistry::Global();
  r.Register<FendrelManager>("FendrelManager").Field("GameKeyVersion", &FendrelManager::GameKeyVersion);
  RegisterGameManager();
  r.Register<FirstScene>("FirstScene").Field("scene", &FirstScene::scene);
  r.Register<CharacterManager>("CharacterManager")
      .Field("CharacterIndex", &CharacterManager::CharacterIndex)
      .Field("CharacterPresets", &CharacterManager::CharacterPresets)
      .Field("SelectedCharacter", &CharacterManager::SelectedCharacter);
  r.Register<PlayerSpawner>("PlayerSpawner").Field("Offset", &PlayerSpawner::Offset);
  r.Register<PlayerManager>("PlayerManager")
      .Field("skin", &PlayerManager::skin)
      .Field("SaveInterval", &PlayerManager::SaveInterval)
      .Field("SavePlayer", &PlayerManager::SavePlayer)
      .Field("ManualSpawn", &PlayerManager::ManualSpawn)
      .Field("DisabledSpawn", &PlayerManager::DisabledSpawn)
      .Field("BlackIns", &PlayerManager::BlackIns)
      .Method<&PlayerManager::RequestSpawnPlayer>("RequestSpawnPlayer")
      .Method<&PlayerManager::RequestSpawnWithTeam>("RequestSpawnWithTeam")
      .Rpc<&PlayerManager::RequestSpawn, &PlayerManager::CheckRequestSpawn>(PlayerManager::kRequestSpawnRpc)
      .Rpc<&PlayerManager::spawnedCallback>(PlayerManager::kSpawnedCallbackRpc);
}

}  // namespace gorrim
