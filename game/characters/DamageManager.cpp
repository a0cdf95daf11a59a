#include "game/characters/DamageManager.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/LevelLoading.h"
#include "game/characters/SpectreCamera.h"
#include "game/core/Fendrel.h"
#include "game/core/SessionIdentity.h"

namespace gorrim {

namespace {

// The layer dead bodies fall on; what it collides with is a project setting.
constexpr int kDeadBodyLayer = 8;

// HP - damage without wrapping: a hit of any size from a peer cannot overflow HP.
int32_t Subtract(int32_t hp, int32_t damage) {
  const int64_t r = static_cast<int64_t>(hp) - damage;
  return static_cast<int32_t>(std::clamp<int64_t>(r, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool Hurts(const std::string& ownTeam, const std::string& attackerTeam) {
  return attackerTeam.empty() || ownTeam != attackerTeam;
}

bool IsHost(World& w) {
  const Network* net = w.findSystem<Network>();
  return net && net->isServer();
}

}  // namespace

bool DamageManager::IsAuthoritative() const {
  const Network* net = world().findSystem<Network>();
  return !net || !net->isClient();
}

void DamageManager::FindServices() {
  networkViewer = gameObject().GetComponent<NetworkView>();
  Audiosource = gameObject().GetComponent<AudioSource>();
}

// Looked up at creation as well as at the first frame: spawning hands a character its
// identity (and the host forwards it) before the character's first frame.
void DamageManager::OnCreate() {
  FindServices();
  LevelLoading::Watch(world());
}

// `initialized` is not cleared here: it starts false, and clearing it would only undo an
// InitializeData made in the frame the object was spawned, leaving the other peers without
// "updateData" for good.
void DamageManager::OnStart() { FindServices(); }

void DamageManager::OnUpdate() { DamageUpdate(); }

void DamageManager::OnApplicationQuit() { isQuitting = true; }

void DamageManager::ApplyDamage(int32_t damage, Vec3 direction, std::string attackerID, std::string team) {
  if (IsAuthoritative()) {
    directionHit = direction;
    LastHitByID = attackerID;
    if (Hurts(Team, team)) {
      HP = Subtract(HP, damage);
      if (networkViewer && IsHost(world()))
        networkViewer->RPC(kApplyDamageRpc, RpcTarget::Others, damage, direction, attackerID, team);
    }
  }
  PlayPainSound();
}

void DamageManager::DirectDamage(const DamagePackage& pack) { ApplyDamage(pack.Damage, pack.Direction, pack.ID, pack.Team); }

void DamageManager::applyDamage(int32_t damage, Vec3 direction, std::string attackerID, std::string team) {
  directionHit = direction;
  LastHitByID = std::move(attackerID);
  if (Hurts(Team, team)) HP = Subtract(HP, damage);
}

void DamageManager::PlayPainSound() {
  AudioSource* source = Audiosource.get();
  if (!source || SoundPain.empty()) return;
  const int pick = world().random().Range(0, static_cast<int>(SoundPain.size()));
  source->PlayOneShot(SoundPain[static_cast<size_t>(pick)]);
}

void DamageManager::DamageUpdate() {
  if (isAlive) {
    if (HP > HPmax) HP = HPmax;
    if (Armor > Armormax) Armor = Armormax;
    if (HP <= 0 && IsAuthoritative()) {
      isAlive = false;
      OnDead();
    }
    UpdateData();
  }
  UpdateIsMine();
}

void DamageManager::UpdateData() {
  // A host's dead object has already left the network: its identity no longer reaches anyone.
  if (!initialized || !networkViewer || !IsHost(world()) || gameObject().destroyPending()) return;
  const bool changed = HP != sentHP_ || ID != sentID_ || Team != sentTeam_;
  if (!dataPacer_.Due(world().time(), changed)) return;
  sentHP_ = HP;
  sentID_ = ID;
  sentTeam_ = Team;
  networkViewer->RPC(kUpdateDataRpc, RpcTarget::Others, ID, Team, HP);
}

void DamageManager::OnPlayerConnected(const int&) { dataPacer_.Reset(); }

void DamageManager::updateData(std::string id, std::string team, int32_t hp) {
  ID = std::move(id);
  Team = std::move(team);
  HP = hp;
}

void DamageManager::UpdateIsMine() {
  const SessionIdentity* gm = Fendrel::gameManager().As<SessionIdentity>();
  IsMine = gm && gm->PlayerID == ID;
}

void DamageManager::OnDead() {
  // Handlers (drop the carried items, spawn loot, forget the saved character) run before
  // the body goes.
  gameObject().SendMessage(kOnThisThingDead);
  Network* net = world().findSystem<Network>();
  if (!net || net->isOffline()) {
    if (!PhysicsDie) {
      world().Destroy(&gameObject());
      return;
    }
    if (!gameObject().GetComponent<Rigidbody>()) gameObject().AddComponent<Rigidbody>();
    gameObject().SetLayer(kDeadBodyLayer);
    return;
  }
  if (NetworkView* view = networkViewer.get()) net->RemoveRPCs(*view);
  net->Destroy(gameObject());
}

void DamageManager::OnDestroy() {
  // Only the object leaving the scene leaves a body; removing this component alone does not.
  if (gameObject().destroyPending()) LeaveDeadReplacement();
}

void DamageManager::LeaveDeadReplacement() {
  if (isQuitting || world().isQuitting() || world().tearingDown() || LevelLoading::InProgress(world())) return;
  const GameObject* replacement = DeadReplacement.get();
  if (!replacement) return;
  if (NetworkView* view = networkViewer.get())
    if (Network* net = world().findSystem<Network>()) net->RemoveRPCs(*view);
  GameObject& copy = world().Instantiate(*replacement, transform().position(), Quat(1, 0, 0, 0));
  if (spectreThis) LookAfterDead(copy);
  CopyTransformsRecurse(transform(), copy);
  if (time) world().Destroy(&copy, DeadReplaceLifeTime);
}

void DamageManager::LookAfterDead(GameObject& copy) {
  if (SpectreCamera* camera = world().FindObjectOfType<SpectreCamera>()) camera->LookingAtObject(&copy);
}

void DamageManager::CopyTransformsRecurse(const Transform& source, GameObject& destination) {
  Transform& dest = destination.transform();
  dest.SetPositionAndRotation(source.position(), source.rotation());
  if (Rigidbody* body = destination.GetComponent<Rigidbody>()) body->AddForce(directionHit, ForceMode::VelocityChange);
  for (Transform* child : std::vector<Transform*>(dest.children())) {
    const auto& kids = source.children();
    auto twin =
        std::find_if(kids.begin(), kids.end(), [&](Transform* s) { return s->gameObject().name == child->gameObject().name; });
    if (twin != kids.end()) CopyTransformsRecurse(**twin, child->gameObject());
  }
}

void DamageManager::InitializeData() {
  if (!networkViewer || !IsHost(world())) return;
  networkViewer->RPC(kInitializeDataRpc, RpcTarget::Others, HP);
  initializeData(HP);
}

void DamageManager::initializeData(int32_t hp) {
  world().log().Info(fmt::format("initialize character: {} hp:{}", gameObject().name, hp));
  initialized = true;
  HP = hp;
}

}  // namespace gorrim
