#pragma once
// What the characters and the items ask of the HUD: to toggle one of its panels and to show
// or close the second (trade) inventory. The HUD (game/ui/CharacterHUDCanvas) implements it;
// callers reach it through the registry, Fendrel::Hud().As<HudPanels>(), or find it in the
// scene (World::FindObjectOfType<HudPanels>()), without depending on the UI library.
#include <string>

namespace gorrim {

class CharacterInventory;

class HudPanels {
 public:
  // Opens the panel when it is closed and closes it when open; true when it is open now.
  virtual bool TogglePanelByName(const std::string& name) = 0;
  // Closes "InventoryTrade" when it is open; otherwise shows `inventory` in it.
  virtual void OpenSecondInventory(CharacterInventory* inventory, const std::string& type) = 0;
  virtual void CloseSecondInventory() = 0;

 protected:
  ~HudPanels() = default;
};

}  // namespace gorrim
