/*
 * Fills the global type registry with the item components: held items, worn models, world and
 * placed objects, the catalog and the inventory. Each entry ties names to member pointers, for
 * fields, methods, messages and remote calls. Message and call names are shared constants, so
 * sender and handler cannot drift apart: ItemStocker sends kAddItemSync, and the inventory's entry
 * leads it to addItemSync. Calls that need more than the sender rule in their declaration name a
 * check function beside the handler.
 */
#include "game/characters/FPSRayActive.h"
#include "game/items/ItemTypes.h"

#include "engine/audio/Audio.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/NetworkView.h"
#include "game/characters/CharacterSystem.h"
#include "game/items/CharacterInventory.h"
#include "game/items/FPSItemEquipment.h"
#include "game/items/FPSItemPlacing.h"
#include "game/items/FPSWeaponEquipment.h"
#include "game/items/InteractNames.h"
#include "game/items/ItemData.h"
#include "game/items/ItemEquipment.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemNames.h"
#include "game/items/ItemPickup.h"
#include "game/items/ItemSticker.h"
#include "game/items/ObjectPlacing.h"
#include "game/items/ObjectSpawn.h"

namespace gorrim {

// Content refers to the quoted names, so a C++ member can be renamed freely while a changed string
// breaks the content that uses it. The casts in the inventory's entry select the handler by its
// exact signature and must change with it. ItemStocker, for example, sends kPutCollector with an
// identifier, a slot index, a count and a tag, which matches the string and three integers in the
// cast.
void RegisterItemTypes() {
  RegisterNetTypes();
  auto& r = TypeRegistry::Global();

  // Registered ahead of the two types that name it as their base. Their entries do not list
  // ItemID, OnFire1 and OnFire2 again, so removing one here takes it from them as well.
  r.Register<FPSItemEquipment>("FPSItemEquipment")
      .Field("ItemID", &FPSItemEquipment::ItemID)
      .Field("OnFire1", &FPSItemEquipment::OnFire1)
      .Field("OnFire2", &FPSItemEquipment::OnFire2);
  // The placeable and the firearm are registered with the catalog: it reads their template
  // and clip, and content names them with every held-item field.
  r.Register<FPSItemPlacing, FPSItemEquipment>("FPSItemPlacing")
      .Field("Item", &FPSItemPlacing::Item)
      .Field("HoldFire", &FPSItemPlacing::HoldFire)
      .Field("FireRate", &FPSItemPlacing::FireRate)
      .Field("UsingType", &FPSItemPlacing::UsingType)
      .Field("ItemUsed", &FPSItemPlacing::ItemUsed)
      .Field("InfinityAmmo", &FPSItemPlacing::InfinityAmmo)
      .Field("OnAnimationEvent", &FPSItemPlacing::OnAnimationEvent)
      .Field("ItemIndicator", &FPSItemPlacing::ItemIndicator)
      .Field("PlacingNormal", &FPSItemPlacing::PlacingNormal)
      .Field("SoundPlaced", &FPSItemPlacing::SoundPlaced)
      .Field("Ranged", &FPSItemPlacing::Ranged)
      .Field("KeyPair", &FPSItemPlacing::KeyPair)
      .Method<&FPSItemPlacing::OnAction>(kOnActionMethod);

  using W = FPSWeaponEquipment;
  // HoldFire, FireRate, UsingType, ItemUsed, InfinityAmmo and OnAnimationEvent are registered
  // separately here and for the placeable, not on the shared base, so renaming one for all held
  // items means editing both entries. OnAction uses the same method constant in both;
  // ReloadComplete belongs to the firearm alone.
  r.Register<W, FPSItemEquipment>("FPSWeaponEquipment")
      .Field("Ammo", &W::Ammo)
      .Field("AmmoMax", &W::AmmoMax)
      .Field("HoldFire", &W::HoldFire)
      .Field("FireRate", &W::FireRate)
      .Field("Spread", &W::Spread)
      .Field("BulletNum", &W::BulletNum)
      .Field("Damage", &W::Damage)
      .Field("Force", &W::Force)
      .Field("KickPower", &W::KickPower)
      .Field("MaxPenetrate", &W::MaxPenetrate)
      .Field("Distance", &W::Distance)
      .Field("ClipSize", &W::ClipSize)
      .Field("AmmoHave", &W::AmmoHave)
      .Field("SoundFire", &W::SoundFire)
      .Field("SoundReload", &W::SoundReload)
      .Field("SoundReloadComplete", &W::SoundReloadComplete)
      .Field("DamageSound", &W::DamageSound)
      .Field("MuzzleFX", &W::MuzzleFX)
      .Field("MuzzlePoint", &W::MuzzlePoint)
      .Field("ItemUsed", &W::ItemUsed)
      .Field("UsingType", &W::UsingType)
      .Field("InfinityAmmo", &W::InfinityAmmo)
      .Field("OnAnimationEvent", &W::OnAnimationEvent)
      .Field("AnimationSpeed", &W::AnimationSpeed)
      .Field("panicfire", &W::panicfire)
      .Field("PanicFireMult", &W::PanicFireMult)
      .Field("FOVZoom", &W::FOVZoom)
      .Field("SpreadZoomMult", &W::SpreadZoomMult)
      .Field("HideWhenZoom", &W::HideWhenZoom)
      .Field("ProjectileFX", &W::ProjectileFX)
      .Field("Skin", &W::Skin)
      .Method<&W::OnAction>(kOnActionMethod)
      .Method<&W::ReloadComplete>(kReloadCompleteMethod);

  r.Register<ItemEquipment>("ItemEquipment").Field("itemType", &ItemEquipment::itemType);
  // Has no message entry: its Pickup is a plain virtual function that takes an inventory, separate
  // from the "Pickup" message that ItemData handles below.
  r.Register<ItemPickup>("ItemPickup");
  r.Register<ItemSticker>("ItemSticker")
      .Field("equipType", &ItemSticker::equipType)
      .Field("Primary", &ItemSticker::Primary)
      .Field("ItemIndex", &ItemSticker::ItemIndex)
      .Field("RotationOffset", &ItemSticker::RotationOffset);

  // ItemStocker reads ItemUID from this component in its OnStart and uses it as the storage key
  // when it is not empty. A SetItemUID message that arrives later does not change the key of that
  // box.
  r.Register<ObjectPlacing>("ObjectPlacing")
      .Field("ItemID", &ObjectPlacing::ItemID)
      .Field("ItemUID", &ObjectPlacing::ItemUID)
      .Message<&ObjectPlacing::SetItemID>(kSetItemID)
      .Message<&ObjectPlacing::SetItemUID>(kSetItemUID);
  // Answers the same SetItemID and SetItemUID messages as ObjectPlacing, so a sender need not know
  // which of the two it addresses; GenItemUID is handled only here.
  r.Register<ObjectSpawn>("ObjectSpawn")
      .Field("ItemID", &ObjectSpawn::ItemID)
      .Field("ItemUID", &ObjectSpawn::ItemUID)
      .Field("Item", &ObjectSpawn::Item)
      .Field("Group", &ObjectSpawn::Group)
      .Message<&ObjectSpawn::SetItemID>(kSetItemID)
      .Message<&ObjectSpawn::SetItemUID>(kSetItemUID)
      .Message<&ObjectSpawn::GenItemUID>(kGenItemUID);

  // ItemID is registered like the other fields, but in catalog templates AssignIdentifiers
  // replaces it: the template at index 2 becomes "FL2" with the default Suffix. The look and use
  // messages take their names from FPSRayActive, the remote calls from ItemNames.h.
  r.Register<ItemData>("ItemData")
      .Field("ImageSprite", &ItemData::ImageSprite)
      .Field("ItemName", &ItemData::ItemName)
      .Field("Description", &ItemData::Description)
      .Field("Price", &ItemData::Price)
      .Field("Stack", &ItemData::Stack)
      .Field("ItemFPS", &ItemData::ItemFPS)
      .Field("ItemEquip", &ItemData::ItemEquip)
      .Field("Quantity", &ItemData::Quantity)
      .Field("NumTag", &ItemData::NumTag)
      .Field("SoundPickup", &ItemData::SoundPickup)
      .Field("ItemID", &ItemData::ItemID)
      .Field("ignore", &ItemData::ignore)
      .Message<&ItemData::GetInfo>(FPSRayActive::kGetInfo)
      .Message<&ItemData::Pickup>(FPSRayActive::kPickup)
      .Rpc<&ItemData::GetData>(kGetData)
      // Any player may pick up a world item within its reach; only the host acts on it.
      .Rpc<&ItemData::removeItem, &ItemData::CheckRemoveItem>(kRemoveItem);

  // The order of ItemsList is part of the data. Inserting a template at index 1 turns the former
  // "FL1" into "FL2", so an identifier kept from before then finds a different item; adding at the
  // end leaves the existing ones as they were.
  r.Register<ItemManager>("ItemManager").Field("ItemsList", &ItemManager::ItemsList).Field("Suffix", &ItemManager::Suffix);

  using CI = CharacterInventory;
  // The inventory's identity is its character's: its authority is the character's player.
  // Contents are the host's: only the host adds; a player may remove its own units, and edit
  // slots without adding any.
  r.Register<CI>("CharacterInventory")
      .Field("DefaultHand", &CI::DefaultHand)
      .Field("FPSItemView", &CI::FPSItemView)
      .Field("Toggle", &CI::Toggle)
      .Field("StarterItems", &CI::StarterItems)
      .Field("Limited", &CI::Limited)
      .Field("LimitedSlot", &CI::LimitedSlot)
      .Rpc<&CI::addItemSync>(kAddItemSync)
      .Rpc<&CI::removeItemSync>(kRemoveItemSync)
      .Rpc<static_cast<void (CI::*)(std::string, int32_t, int32_t, int32_t, const MessageInfo&)>(&CI::putCollector),
           &CI::CheckPutCollector>(kPutCollector)
      .Rpc<static_cast<void (CI::*)(std::string, const MessageInfo&)>(&CI::UpdateOtherInventory)>(kUpdateOtherInventory)
      .Rpc<&CI::dropItem, &CI::CheckDropItem>(kDropItem);
}

}  // namespace gorrim
