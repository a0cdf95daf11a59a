/*
 * Keeps a placed object across scene loads and copies its catalog identifier from item data.
 */
#include "game/items/ObjectPlacing.h"

#include "engine/core/World.h"
#include "game/items/ItemData.h"

namespace gorrim {

void ObjectPlacing::SetItemData(ItemData* data) {
  if (data) ItemID = data->ItemID;
}

void ObjectPlacing::OnCreate() { world().DontDestroyOnLoad(gameObject()); }

}  // namespace gorrim
