#pragma once
// The player's inventory grid (the HUD panel "Inventory"): every frame it follows the
// registry's playing character, taking that character's inventory, and rebuilds when the
// inventory's change count moved. Without a playing character the grid stays as it is;
// after a respawn the new character's inventory shows from the next frame on.
#include "game/ui/GUIItemLoader.h"

namespace gorrim {

class GUIPlayerItemLoader : public GUIItemLoader {
 public:
  void OnUpdate() override;
};

}  // namespace gorrim
