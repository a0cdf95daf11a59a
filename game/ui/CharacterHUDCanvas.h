#pragma once
// The HUD's panel manager. Its Canvas is shown exactly while the player manager has a
// playing character; the E key toggles "Inventory" and Escape "InGameMenu", and at the end
// of each such frame the cursor is locked exactly when none of "InGameMenu", "Inventory",
// "Craft", "InventoryTrade" and "Settings" (the in-game settings, opened from the pause menu)
// is open (a closing panel counts as open until its closing animation ends). Only one
// inventory front end opens: with an "Inventory" page that panel is the window and the
// playing character's immediate-mode list (CharacterInventory::Toggle, drawn by UIInventory)
// stays shut; a HUD without that page toggles the list instead, and an open list also frees
// the cursor. Reached through the registry: Fendrel::Hud().
#include <string>

#include "engine/core/Ref.h"
#include "game/core/HudPanels.h"
#include "game/ui/PanelsManager.h"

namespace gorrim {

class CharacterInventory;
class GameObject;
class GUIIStockItemLoader;

class CharacterHUDCanvas : public PanelsManager, public HudPanels {
 public:
  static constexpr const char* kInventory = "Inventory";
  static constexpr const char* kInGameMenu = "InGameMenu";
  static constexpr const char* kCraft = "Craft";
  static constexpr const char* kInventoryTrade = "InventoryTrade";
  static constexpr const char* kSettings = "Settings";

  Ref<GUIIStockItemLoader> SecondItemLoader;  // fills "InventoryTrade"
  Ref<GameObject> Canvas;                     // root object of the HUD's retained UI

  // Closes "InventoryTrade" when it is open; otherwise loads `inventory` into it through
  // SecondItemLoader and opens it. Does nothing without a loader.
  void OpenSecondInventory(CharacterInventory* inventory, const std::string& type) override;
  void CloseSecondInventory() override;
  // "Inventory" without such a page toggles the immediate-mode list (true when it opened).
  bool TogglePanelByName(const std::string& name) override;

  // Closes the first page (the HUD starts with every panel closed) and, when the registry
  // holds no live HUD (a level without its own FendrelManager), publishes this one.
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void InputStep();
  CharacterInventory* PlayingInventory() const;
  bool ListOpen() const;
  Ref<Component> living;  // the playing character's CharacterLiving, cached
};

}  // namespace gorrim
