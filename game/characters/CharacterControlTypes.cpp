/*
 * Enters the character classes in the global TypeRegistry, where their fields, methods and remote
 * calls are bound to names. One function does it in a fixed order: the basic character types, the
 * additions to CharacterSystem, the bodies derived from it, then the components that work beside a
 * body and name no base. A binding pairs a string with a member pointer, so removing a member
 * stops the build, while a misspelt string does not.
 */
#include "game/characters/CharacterControlTypes.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "game/characters/AnimalCharacter.h"
#include "game/characters/CharacterAnimation.h"
#include "game/characters/CharacterDriver.h"
#include "game/characters/CharacterGear.h"
#include "game/characters/CharacterLiving.h"
#include "game/characters/CharacterMotor.h"
#include "game/characters/CharacterTypes.h"
#include "game/characters/FPSCamera.h"
#include "game/characters/FPSController.h"
#include "game/characters/FPSInputController.h"
#include "game/characters/FPSRayActive.h"
#include "game/characters/FendrelCNController.h"
#include "game/characters/HumanCharacter.h"
#include "game/characters/PlayerCharacter.h"
#include "game/characters/PlayerView.h"
#include "game/characters/Seat.h"

namespace gorrim {

namespace {

// Fields and calls every character body has; the bodies are registered after this so that
// they take them over.
void ExtendCharacterSystem(TypeRegistry& r) {
  using C = CharacterSystem;
  // The casts pick the overload without parameters, since the bare name would not say which one is
  // meant. Names differing only in case are separate functions: DoDamage is a method, doDamage the
  // handler of a remote call. ApplyData is bound both ways. Where Rpc takes two functions, the
  // second is a check on the same arguments that returns null to accept or a text saying why it
  // refuses, so a parameter added to such a handler must be added to its check too.
  r.Register<C, DamageManager>("CharacterSystem")
      .Field("inventory", &C::inventory)
      .Field("animator", &C::animator)
      .Field("rayActive", &C::rayActive)
      .Field("controller", &C::controller)
      .Field("Motor", &C::Motor)
      .Field("Sprint", &C::Sprint)
      .Field("MoveSpeed", &C::MoveSpeed)
      .Field("MoveSpeedMax", &C::MoveSpeedMax)
      .Field("TurnSpeed", &C::TurnSpeed)
      .Field("PrimaryWeaponDistance", &C::PrimaryWeaponDistance)
      .Field("PrimaryItemType", &C::PrimaryItemType)
      .Field("AttackType", &C::AttackType)
      .Field("Damage", &C::Damage)
      .Field("DamageLength", &C::DamageLength)
      .Field("Penetrate", &C::Penetrate)
      .Field("DamageOffset", &C::DamageOffset)
      .Field("DamageSound", &C::DamageSound)
      .Field("SoundIdle", &C::SoundIdle)
      .Field("spdMovAtkMult", &C::spdMovAtkMult)
      .Method<static_cast<void (C::*)()>(&C::DoDamage)>("DoDamage")
      .Method<static_cast<void (C::*)()>(&C::AttackAnimation)>("AttackAnimation")
      .Method<&C::UpdateAnimationState>("UpdateAnimationState")
      .Method<&C::PlayIdleSound>("PlayIdleSound")
      .Method<&C::PlayDamageSound>("PlayDamageSound")
      .Method<&C::MoveAnimation>("MoveAnimation")
      .Method<&C::ApplyData>("ApplyData")
      .Rpc<&C::ApplyData>(C::kApplyDataRpc)
      .Rpc<&C::receiveTransform, &C::CheckTransform>(C::kUpdateTransformRpc)
      .Rpc<&C::correctTransform>(C::kCorrectTransformRpc)
      .Rpc<&C::attackAnimation>(C::kAttackAnimationRpc)
      .Rpc<&C::attackTo>(C::kAttackToRpc)
      .Rpc<&C::updateAnimation>(C::kUpdateAnimationRpc)
      .Rpc<&C::doDamage, &C::CheckDoDamage>(C::kDoDamageRpc)
      .Rpc<&C::doOverlapDamage, &C::CheckOverlapDamage>(C::kDoOverlapDamageRpc);
}

}  // namespace

void RegisterCharacterControlTypes() {
  auto& r = TypeRegistry::Global();
  // Has to come first, as the additions below build on its entries. A caller may have run it
  // already, so it must stay harmless when repeated.
  RegisterCharacterTypes();
  ExtendCharacterSystem(r);

  // Lists just what the player adds to CharacterSystem. OnThisThingDead is bound as a message
  // under DamageManager's constant, so the sender needs no knowledge of PlayerCharacter.
  // UpdateHeadRotation is bound here and again for CharacterAnimation under one constant, each
  // class with its own handler.
  r.Register<PlayerCharacter, CharacterSystem>("PlayerCharacter")
      .Field("ToggleFlashlight", &PlayerCharacter::ToggleFlashlight)
      .Field("CameraRotation", &PlayerCharacter::CameraRotation)
      .Method<&PlayerCharacter::ToggleFlash>("ToggleFlash")
      .Message<&PlayerCharacter::OnThisThingDead>(DamageManager::kOnThisThingDead)
      .Rpc<&PlayerCharacter::toggleFlash>(PlayerCharacter::kToggleFlashRpc)
      .Rpc<&PlayerCharacter::UpdateHeadRotation>(PlayerCharacter::kUpdateHeadRotationRpc);
  // Adds no members of its own, but still needs an entry to be known by name and to take over what
  // CharacterSystem has.
  r.Register<HumanCharacter, CharacterSystem>("HumanCharacter");
  // AnimalCharacter's own code does not call Bite, so a caller going by this string would break
  // without a build error if it were renamed.
  r.Register<AnimalCharacter, CharacterSystem>("AnimalCharacter")
      .Field("DamageDirection", &AnimalCharacter::DamageDirection)
      .Field("Force", &AnimalCharacter::Force)
      .Method<&AnimalCharacter::Bite>("Bite");

  // Fields only, with no methods or remote calls. The list mixes settings such as gravity with
  // running state such as grounded. Other members that characters use directly, such as velocity
  // and inputJump, are not bound here, so they cannot be reached by name through this entry.
  r.Register<CharacterMotor>("CharacterMotor")
      .Field("canControl", &CharacterMotor::canControl)
      .Field("boostMults", &CharacterMotor::boostMults)
      .Field("maxForwardSpeed", &CharacterMotor::maxForwardSpeed)
      .Field("maxSidewaysSpeed", &CharacterMotor::maxSidewaysSpeed)
      .Field("maxBackwardsSpeed", &CharacterMotor::maxBackwardsSpeed)
      .Field("useFixedUpdate", &CharacterMotor::useFixedUpdate)
      .Field("slopeSpeedMultiplier", &CharacterMotor::slopeSpeedMultiplier)
      .Field("maxGroundAcceleration", &CharacterMotor::maxGroundAcceleration)
      .Field("maxAirAcceleration", &CharacterMotor::maxAirAcceleration)
      .Field("gravity", &CharacterMotor::gravity)
      .Field("maxFallSpeed", &CharacterMotor::maxFallSpeed)
      .Field("jumpEnabled", &CharacterMotor::jumpEnabled)
      .Field("jumpBaseHeight", &CharacterMotor::jumpBaseHeight)
      .Field("movingPlatformEnabled", &CharacterMotor::movingPlatformEnabled)
      .Field("movingPlatformTransfer", &CharacterMotor::movingPlatformTransfer)
      .Field("slidingEnabled", &CharacterMotor::slidingEnabled)
      .Field("slidingSpeed", &CharacterMotor::slidingSpeed)
      .Field("sidewaysControl", &CharacterMotor::sidewaysControl)
      .Field("speedControl", &CharacterMotor::speedControl)
      .Field("grounded", &CharacterMotor::grounded)
      .Field("controller", &CharacterMotor::controller);

  // The remote call borrows PlayerCharacter's constant, the same one CharacterAnimation::OnUpdate
  // sends with, so both ends change together.
  r.Register<CharacterAnimation>("CharacterAnimation")
      .Field("upperSpine", &CharacterAnimation::upperSpine)
      .Field("headCamera", &CharacterAnimation::headCamera)
      .Field("CameraRotation", &CharacterAnimation::CameraRotation)
      .Rpc<&CharacterAnimation::UpdateHeadRotation>(PlayerCharacter::kUpdateHeadRotationRpc);
  // OnStart hands stomachUpdate, hungryUpdate and thirstilyUpdate to InvokeRepeating as strings,
  // so these three names must match the ones there. Eating, Drinking and health requests each pass
  // a check before their handler; eatUpdate and drinkUpdate carry a finished level and have none.
  r.Register<CharacterLiving>("CharacterLiving")
      .Field("Hungry", &CharacterLiving::Hungry)
      .Field("HungryMax", &CharacterLiving::HungryMax)
      .Field("Water", &CharacterLiving::Water)
      .Field("WaterMax", &CharacterLiving::WaterMax)
      .Method<&CharacterLiving::stomachUpdate>("stomachUpdate")
      .Method<&CharacterLiving::hungryUpdate>("hungryUpdate")
      .Method<&CharacterLiving::thirstilyUpdate>("thirstilyUpdate")
      .Method<&CharacterLiving::Eating>("Eating")
      .Method<&CharacterLiving::Drinking>("Drinking")
      .Method<&CharacterLiving::Healing>("Healing")
      .Rpc<&CharacterLiving::EatingCall, &CharacterLiving::CheckRequest>(CharacterLiving::kEatingRpc)
      .Rpc<&CharacterLiving::DrinkingCall, &CharacterLiving::CheckRequest>(CharacterLiving::kDrinkingRpc)
      .Rpc<&CharacterLiving::healthUpdate, &CharacterLiving::CheckHealthUpdate>(CharacterLiving::kHealthUpdateRpc)
      .Rpc<&CharacterLiving::eatUpdate>(CharacterLiving::kEatUpdateRpc)
      .Rpc<&CharacterLiving::drinkUpdate>(CharacterLiving::kDrinkUpdateRpc);

  // FPSCamera is a type name here and a field name in FPSController below. The two do not clash,
  // because field names belong to their type's entry.
  r.Register<FPSCamera>("FPSCamera").Field("MainCamera", &FPSCamera::MainCamera).Field("FPSItemView", &FPSCamera::FPSItemView);
  r.Register<PlayerView>("PlayerView").Field("FPScamera", &PlayerView::FPScamera).Field("Model", &PlayerView::Model);
  r.Register<FPSController>("FPSController")
      .Field("FPSViewPart", &FPSController::FPSViewPart)
      .Field("FPSCamera", &FPSController::FPSCamera)
      .Field("sensitivityX", &FPSController::sensitivityX)
      .Field("sensitivityY", &FPSController::sensitivityY)
      .Field("minimumX", &FPSController::minimumX)
      .Field("maximumX", &FPSController::maximumX)
      .Field("minimumY", &FPSController::minimumY)
      .Field("maximumY", &FPSController::maximumY)
      .Field("delayMouse", &FPSController::delayMouse)
      .Field("fovTemp", &FPSController::fovTemp)
      .Method<&FPSController::Zoom>("Zoom")
      .Method<&FPSController::Stun>("Stun")
      .Method<&FPSController::Boost>("Boost")
      .Method<&FPSController::Climb>("Climb")
      .Method<&FPSController::HideGun>("HideGun");
  // This controller and FPSInputController bind the same two field names but share no registered
  // base, so a field wanted in both must be added to each.
  r.Register<FendrelCNController>("FendrelCNController")
      .Field("FPSmotor", &FendrelCNController::FPSmotor)
      .Field("Driver", &FendrelCNController::Driver);
  r.Register<FPSInputController>("FPSInputController")
      .Field("FPSmotor", &FPSInputController::FPSmotor)
      .Field("Driver", &FPSInputController::Driver);

  // Has no remote calls: a seat change travels through CharacterDriver's onVehicle, which names
  // the seat by vehicle and SeatID.
  r.Register<Seat>("Seat")
      .Field("SeatID", &Seat::SeatID)
      .Field("CharacterID", &Seat::CharacterID)
      .Field("IsDriver", &Seat::IsDriver)
      .Field("Active", &Seat::Active)
      .Field("passenger", &Seat::passenger)
      .Field("ExitOffset", &Seat::ExitOffset);
  // networkViewer and character are left out because CharacterDriver::OnCreate looks them up on
  // its own object. For an existing seat, CheckOnVehicle accepts any announcement of leaving and
  // tests only sitting down for a rival holder and for reach.
  r.Register<CharacterDriver>("CharacterDriver")
      .Field("DrivingSeat", &CharacterDriver::DrivingSeat)
      .Field("LastSeat", &CharacterDriver::LastSeat)
      .Method<&CharacterDriver::OutVehicle>("OutVehicle")
      .Rpc<&CharacterDriver::onVehicle, &CharacterDriver::CheckOnVehicle>(CharacterDriver::kOnVehicleRpc);
}

}  // namespace gorrim
