/*
 * Tells the global type registry which use points, projectiles, held items and equipment models
 * exist, and ties text names to their fields and handlers. RegisterInteractTypes is the sole entry
 * point: it runs the network, physics, character and item registrations, then passes one registry
 * reference through the four local functions. Where a type has a registered base, the base is the
 * second template argument. Handlers are entered as messages, as remote calls or as plain methods,
 * depending on how they are reached.
 */
#include "game/characters/FPSRayActive.h"
#include "game/items/InteractTypes.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/CharacterTypes.h"
#include "game/characters/Explosion.h"
#include "game/characters/Projectile.h"
#include "game/characters/ProjectileMove.h"
#include "game/items/DestroyOnTrigger.h"
#include "game/items/FPSItemThrow.h"
#include "game/items/FPSItemUsing.h"
#include "game/items/ItemData.h"
#include "game/items/ItemToggleEquipment.h"
#include "game/items/ItemWeaponEquipment.h"
#include "game/items/DoorFrame.h"
#include "game/items/DoorOpen.h"
#include "game/items/DoorOpen2.h"
#include "game/items/DoorOpen3.h"
#include "game/items/DoorOpener.h"
#include "game/items/InteractNames.h"
#include "game/items/ItemNames.h"
#include "game/items/ItemTypes.h"
#include "game/items/MoveItemsInside.h"
#include "game/items/ObjectTrigger.h"
#include "game/items/OpenDraw.h"
#include "game/items/PlacingArea.h"
#include "game/characters/Seat.h"
#include "game/items/SeatTrigger.h"

namespace gorrim {

namespace {

// ObjectTrigger is registered ahead of SeatTrigger and DoorOpener because both name it as their
// base; keep that order when adding further use points.
void RegisterUsePoints(TypeRegistry& r) {
  // Both handlers are bound through the name constants of FPSRayActive instead of literals, so a
  // renamed message changes for its users and for this binding together.
  r.Register<ObjectTrigger>("ObjectTrigger")
      .Field("ActiveText", &ObjectTrigger::ActiveText)
      .Field("DistanceLimit", &ObjectTrigger::DistanceLimit)
      .Field("Offset", &ObjectTrigger::Offset)
      .Message<&ObjectTrigger::GetInfo>(FPSRayActive::kGetInfo)
      .Message<&ObjectTrigger::Pickup>(FPSRayActive::kPickup);

  // Lists the added field only; the text, distance, offset and both message handlers are
  // registered with the ObjectTrigger base.
  r.Register<SeatTrigger, ObjectTrigger>("SeatTrigger").Field("seat", &SeatTrigger::seat);

  // The two calls run in opposite directions. accessDoor may come from any peer, so it is
  // registered with CheckAccessDoor as its check; doorUpdate is accepted from the host only and
  // has no check function.
  r.Register<DoorFrame>("DoorFrame")
      .Field("animator", &DoorFrame::animator)
      .Field("IsOpen", &DoorFrame::IsOpen)
      .Field("Cooldown", &DoorFrame::Cooldown)
      .Field("DoorKey", &DoorFrame::DoorKey)
      // Any player may use a door within its reach; the handler acts on the host only.
      .Rpc<&DoorFrame::accessDoor, &DoorFrame::CheckAccessDoor>(kAccessDoorRpc)
      .Rpc<&DoorFrame::doorUpdate>(kDoorUpdateRpc);

  // The quoted name and the member pointer are independent: renaming a member in the class leaves
  // the registered name as it was, while changing the string changes what lookups by name find.
  // KeyEnter is a plain method here, not a message like Pickup.
  r.Register<DoorOpener, ObjectTrigger>("DoorOpener")
      .Field("Door", &DoorOpener::Door)
      .Field("IceDoor", &DoorOpener::IceDoor)
      .Field("locked", &DoorOpener::locked)
      .Field("zamok", &DoorOpener::zamok)
      .Field("boarded", &DoorOpener::boarded)
      .Field("wood", &DoorOpener::wood)
      .Field("wood2", &DoorOpener::wood2)
      .Field("woodnull", &DoorOpener::woodnull)
      .Field("woodpos", &DoorOpener::woodpos)
      .Field("woodpos2", &DoorOpener::woodpos2)
      .Field("UnlockedText", &DoorOpener::UnlockedText)
      .Method<&DoorOpener::KeyEnter>("KeyEnter");

  r.Register<DoorOpen>("DoorOpen")
      .Field("Key1", &DoorOpen::Key1)
      .Field("Key2", &DoorOpen::Key2)
      .Field("Key3", &DoorOpen::Key3)
      .Field("Key4", &DoorOpen::Key4)
      .Field("Key5", &DoorOpen::Key5)
      .Field("Key6", &DoorOpen::Key6);
  // DoorOpen2 and DoorOpen3 expose no fields or handlers, so registration makes just the types
  // themselves known by name.
  r.Register<DoorOpen2>("DoorOpen2");
  r.Register<DoorOpen3>("DoorOpen3");

  // OpenDraw has no ObjectTrigger base, so it binds the pickup message itself and registers no
  // handler for the GetInfo message. Pickup and Pick are two separate entries: the first is
  // reached as a message, the second by its method name.
  r.Register<OpenDraw>("OpenDraw")
      .Field("anim", &OpenDraw::anim)
      .Field("isOpen", &OpenDraw::isOpen)
      .Field("Open", &OpenDraw::Open)
      .Field("Close", &OpenDraw::Close)
      .Field("Drawer", &OpenDraw::Drawer)
      .Field("SoundPickup", &OpenDraw::SoundPickup)
      .Field("maxsec", &OpenDraw::maxsec)
      .Message<&OpenDraw::Pickup>(FPSRayActive::kPickup)
      .Method<&OpenDraw::Pick>("Pick");

  r.Register<PlacingArea>("PlacingArea").Field("Snap", &PlacingArea::Snap).Field("KeyPair", &PlacingArea::KeyPair);
  r.Register<DestroyOnTrigger>("DestroyOnTrigger").Field("m_Tag", &DestroyOnTrigger::m_Tag);
  r.Register<MoveItemsInside>("MoveItemsInside").Field("listokNew", &MoveItemsInside::listokNew);
}

// Projectile and Explosion build on DamageBase, while ProjectileMove is registered without a base,
// as a type of its own that adds a speed. The descriptor of the position call belongs to
// Projectile, so its name and sender rule are not repeated here.
void RegisterProjectiles(TypeRegistry& r) {
  r.Register<Projectile, DamageBase>("Projectile")
      .Field("Duration", &Projectile::Duration)
      .Field("Spawn", &Projectile::Spawn)
      .Method<&Projectile::OnDead>("OnDead")
      .Rpc<&Projectile::PositionUpdate>(Projectile::kPositionUpdateRpc);
  r.Register<ProjectileMove>("ProjectileMove").Field("Speed", &ProjectileMove::Speed);
  r.Register<Explosion, DamageBase>("Explosion")
      .Field("Duration", &Explosion::Duration)
      .Field("Force", &Explosion::Force)
      .Field("Radius", &Explosion::Radius)
      .Field("Damage", &Explosion::Damage)
      .Field("BlockerTag", &Explosion::BlockerTag);
}

// The two held items have seven field names in common, but each binds them to its own members, so
// a shared setting that is added or renamed must be changed in both lists. OnAction is bound
// through the constant for animation events, which reach the method by that name.
void RegisterHeldItems(TypeRegistry& r) {
  r.Register<FPSItemUsing, FPSItemEquipment>("FPSItemUsing")
      .Field("HoldFire", &FPSItemUsing::HoldFire)
      .Field("Item", &FPSItemUsing::Item)
      .Field("FireRate", &FPSItemUsing::FireRate)
      .Field("UsingType", &FPSItemUsing::UsingType)
      .Field("ItemUsed", &FPSItemUsing::ItemUsed)
      .Field("InfinityAmmo", &FPSItemUsing::InfinityAmmo)
      .Field("OnAnimationEvent", &FPSItemUsing::OnAnimationEvent)
      .Field("SoundUse", &FPSItemUsing::SoundUse)
      .Method<&FPSItemUsing::OnAction>(kOnActionMethod);

  r.Register<FPSItemThrow, FPSItemEquipment>("FPSItemThrow")
      .Field("HoldFire", &FPSItemThrow::HoldFire)
      .Field("Item", &FPSItemThrow::Item)
      .Field("FireRate", &FPSItemThrow::FireRate)
      .Field("UsingType", &FPSItemThrow::UsingType)
      .Field("ItemUsed", &FPSItemThrow::ItemUsed)
      .Field("InfinityAmmo", &FPSItemThrow::InfinityAmmo)
      .Field("OnAnimationEvent", &FPSItemThrow::OnAnimationEvent)
      .Field("Force1", &FPSItemThrow::Force1)
      .Field("Force2", &FPSItemThrow::Force2)
      .Field("SoundThrow", &FPSItemThrow::SoundThrow)
      .Method<&FPSItemThrow::OnAction>(kOnActionMethod);
}

// Both models build on ItemEquipment and use the names SoundFire and DamageSound, again bound
// separately to each class's own members.
void RegisterEquipmentModels(TypeRegistry& r) {
  r.Register<ItemWeaponEquipment, ItemEquipment>("ItemWeaponEquipment")
      .Field("MuzzleFX", &ItemWeaponEquipment::MuzzleFX)
      .Field("SoundFire", &ItemWeaponEquipment::SoundFire)
      .Field("DamageSound", &ItemWeaponEquipment::DamageSound);
  r.Register<ItemToggleEquipment, ItemEquipment>("ItemToggleEquipment")
      .Field("ItemToggle", &ItemToggleEquipment::ItemToggle)
      .Field("IsActive", &ItemToggleEquipment::IsActive)
      .Field("SoundFire", &ItemToggleEquipment::SoundFire)
      .Field("DamageSound", &ItemToggleEquipment::DamageSound);
}

}  // namespace

// The four calls without arguments come first because the local functions name base types that are
// not registered in this file, such as DamageBase and ItemEquipment. No flag here stops a second
// run, so a repeated call passes through every Register again and depends on the registry
// accepting types it already knows.
void RegisterInteractTypes() {
  RegisterNetTypes();
  RegisterPhysicsTypes();
  RegisterCharacterTypes();
  RegisterItemTypes();
  TypeRegistry& r = TypeRegistry::Global();
  RegisterUsePoints(r);
  RegisterProjectiles(r);
  RegisterHeldItems(r);
  RegisterEquipmentModels(r);
}

}  // namespace gorrim
