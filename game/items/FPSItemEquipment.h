#pragma once
// Base of every item held in the first-person view. This form carries what the catalog and
// the inventory use: the catalog identifier, the slot the view was equipped from and the
// state of the two controls. The usable, throwable, placeable and firearm kinds derive
// from it.
#include <string>

#include "engine/core/Component.h"
#include "game/items/ItemCollector.h"

namespace gorrim {

class FPSItemEquipment : public Component {
 public:
  std::string ItemID;              // catalog identifier of the item this view belongs to
  ItemCollectorPtr CollectorSlot;  // the inventory slot the view was equipped from; may be null
  bool OnFire1 = false;
  bool OnFire2 = false;

  virtual void Trigger() { OnFire1 = true; }
  virtual void Trigger2() { OnFire2 = true; }
  virtual void OnTriggerRelease() { OnFire1 = false; }
  virtual void OnTrigger2Release() { OnFire2 = false; }
  virtual void Reload() {}
  virtual void ReloadComplete() {}
  virtual void OnAction() {}

  void SetItemID(std::string id) { ItemID = std::move(id); }
};

}  // namespace gorrim
