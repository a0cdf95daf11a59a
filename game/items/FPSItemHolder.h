#pragma once
// Who holds a first-person item: the CharacterSystem and the first-person controller on the
// root of the view's hierarchy, else the first ones among the root's descendants (the view
// hangs below the character's camera). Without both the item's use gate never opens.
//
// Also the parts every held item shares: the view's camera pose, showing and hiding the
// view's renderers, and the ammunition test and consumption of an inventory item.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class CharacterInventory;
class CharacterSystem;
class FPSController;
class ItemData;
class Transform;

class FPSItemHolder {
 public:
  // Looks the holder up from `view`.
  void Find(GameObject& view);

  CharacterSystem* character() const { return character_.get(); }
  FPSController* controller() const { return controller_.get(); }
  bool ready() const { return character() && controller(); }
  CharacterInventory* inventory() const;

  // Where the controller's camera is and looks; the controller's own object without a camera.
  Vec3 cameraPosition() const;
  Vec3 cameraForward() const;

  // False only when `item` is set, ammunition counts (`infinity` false), the holder has an
  // inventory and that inventory holds no `item`.
  bool HasAmmunition(const ItemData* item, bool infinity) const;
  // Removes `count` of `item` from the holder's inventory under the same conditions.
  void Consume(const ItemData* item, bool infinity, int32_t count = 1) const;

  // Enables or disables every renderer under `view`.
  static void Hide(GameObject& view, bool visible);

 private:
  Transform* cameraTransform() const;
  Ref<CharacterSystem> character_;
  Ref<FPSController> controller_;
};

}  // namespace gorrim
