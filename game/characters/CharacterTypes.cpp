/*
 * Binds the character components' C++ members to text names in the global type registry, so that
 * fields can be reached, and messages and remote calls delivered, by name. Each chain starts with
 * a type and adds its entries to that type. The message and remote-call names come from constants
 * in the component classes, which keeps sender and receiver on one spelling. Order matters where
 * one type derives from another.
 */
#include "engine/net/NetEvents.h"
#include "game/characters/CharacterTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/NetworkView.h"
#include "game/characters/CharacterFootStep.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/Crosshair.h"
#include "game/characters/DamageBase.h"
#include "game/characters/DamageManager.h"
#include "game/characters/FPSRayActive.h"
#include "game/characters/HitMark.h"
#include "game/characters/SpectreCamera.h"

namespace gorrim {

void RegisterCharacterTypes() {
  // Held by reference, so the entries land in the shared registry that Crosshair::OnCreate also
  // searches.
  auto& registry = TypeRegistry::Global();
  registry.Register<DamageBase>("DamageBase").Field("OwnerID", &DamageBase::OwnerID).Field("OwnerTeam", &DamageBase::OwnerTeam);
  // Here rather than with the controls: the scenario's wooden footsteps derive from it.
  registry.Register<CharacterFootStep>("CharacterFootStep")
      .Field("footSteps", &CharacterFootStep::footSteps)
      .Field("delayBetweenSteps", &CharacterFootStep::delayBetweenSteps);

  // Base first: a derived type takes the base's fields, messages and calls when registered.
  registry.Register<DamageManager>("DamageManager")
      .Field("HP", &DamageManager::HP)
      .Field("HPmax", &DamageManager::HPmax)
      .Field("DeadReplacement", &DamageManager::DeadReplacement)
      .Field("DeadReplaceLifeTime", &DamageManager::DeadReplaceLifeTime)
      .Field("isAlive", &DamageManager::isAlive)
      .Field("SoundPain", &DamageManager::SoundPain)
      .Field("Audiosource", &DamageManager::Audiosource)
      .Field("dieByLifeTime", &DamageManager::dieByLifeTime)
      .Field("spectreThis", &DamageManager::spectreThis)
      .Field("Team", &DamageManager::Team)
      .Field("ID", &DamageManager::ID)
      .Field("UserID", &DamageManager::UserID)
      .Field("UserName", &DamageManager::UserName)
      .Field("LastHitByID", &DamageManager::LastHitByID)
      .Field("IsMine", &DamageManager::IsMine)
      .Field("networkViewer", &DamageManager::networkViewer)
      .Field("ShowTextWhenDead", &DamageManager::ShowTextWhenDead)
      .Field("time", &DamageManager::time)
      .Field("PhysicsDie", &DamageManager::PhysicsDie)
      .Method<&DamageManager::InitializeData>("InitializeData")
      .Message<&DamageManager::OnPlayerConnected>(net::kOnPlayerConnected)
      .Rpc<&DamageManager::applyDamage>(DamageManager::kApplyDamageRpc)
      .Rpc<&DamageManager::updateData>(DamageManager::kUpdateDataRpc)
      .Rpc<&DamageManager::initializeData>(DamageManager::kInitializeDataRpc);

  // Naming DamageManager as the base brings in HP, ID, Team and the damage calls, so only
  // additions are listed. OnDead sends OnThisThingDead before it removes the object, so the
  // handler still finds it whole. MoveToPosition sets the motor input and turns the body by one
  // frame's share per call; a level target 0.5 units away gives half speed.
  registry.Register<CharacterSystem, DamageManager>("CharacterSystem")
      .Field("CharacterKey", &CharacterSystem::CharacterKey)
      .Message<&CharacterSystem::OnThisThingDead>(DamageManager::kOnThisThingDead)
      .Rpc<&CharacterSystem::receivePlayerInfo>(CharacterSystem::kReceivePlayerInfoRpc)
      .Rpc<&CharacterSystem::MoveToPosition>(CharacterSystem::kMoveToPositionRpc);

  registry.Register<FPSRayActive>("FPSRayActive")
      .Field("IgnoreTag", &FPSRayActive::IgnoreTag)
      .Field("DestroyerTag", &FPSRayActive::DestroyerTag);

  // OnHit is bound under the name FPSRayActive declares, so renaming that constant's text keeps
  // the two in step.
  registry.Register<HitMark>("HitMark")
      .Field("DamageManage", &HitMark::DamageManage)
      .Field("HitFX", &HitMark::HitFX)
      .Field("DamageMult", &HitMark::DamageMult)
      .Field("Freeze", &HitMark::Freeze)
      .Message<&HitMark::OnHit>(FPSRayActive::kOnHit);

  // Crosshair looks up "FPSController" by name when it is created, not here. That type may be
  // registered later, but if it is still absent at creation, zooming() stays false and
  // CrosshairImg is drawn.
  registry.Register<Crosshair>("Crosshair");

  // Active can be called by name; LookingAtObject is called directly from
  // DamageManager::LookAfterDead and needs no entry.
  registry.Register<SpectreCamera>("SpectreCamera")
      .Field("LookAtPosition", &SpectreCamera::LookAtPosition)
      .Field("PositionOffset", &SpectreCamera::PositionOffset)
      .Field("LookAtObject", &SpectreCamera::LookAtObject)
      .Method<&SpectreCamera::Active>("Active");
}

}  // namespace gorrim
