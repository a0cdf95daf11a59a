/*
 * On creation, disables and re-enables the item loader on the same object; without one it does
 * nothing.
 */
#include "game/ui/UpdateInventory.h"

#include "engine/core/GameObject.h"
#include "game/ui/GUIPlayerItemLoader.h"

namespace gorrim {

void UpdateInventory::OnCreate() {
  inventory = gameObject().GetComponent<GUIPlayerItemLoader>();
  if (GUIPlayerItemLoader* loader = inventory.get()) {
    loader->SetEnabled(false);
    loader->SetEnabled(true);
  }
}

}  // namespace gorrim
