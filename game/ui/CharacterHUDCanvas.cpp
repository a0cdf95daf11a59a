#include "game/ui/CharacterHUDCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/MouseLock.h"
#include "game/core/Fendrel.h"
#include "game/items/CharacterInventory.h"
#include "game/net/PlayerManager.h"
#include "game/ui/GUIIStockItemLoader.h"
#include "game/ui/LivingStats.h"

namespace gorrim {

void CharacterHUDCanvas::OnCreate() {
  if (!Pages.empty()) ClosePanel(Pages.front().get());
  // A level that brings no registry of its own (it keeps the landing scene's managers) still
  // publishes its HUD, so that the touch controls reach the inventory through Fendrel::Hud().
  if (!Fendrel::Hud().get()) Fendrel::Hud().Set(this);
}

void CharacterHUDCanvas::OnUpdate() {
  PlayerManager* pm = Fendrel::playerManager().get();
  GameObject* canvas = Canvas.get();
  if (!pm || !canvas) return;
  CharacterSystem* player = pm->playingCharacter.get();
  if (!player) {
    living.reset();
    canvas->SetActive(false);
    return;
  }
  canvas->SetActive(true);
  InputStep();
  // One inventory front end at a time: with an "Inventory" page the panel is the window, and
  // the immediate-mode list stays shut; without one, E opens the list.
  if (FindPage(kInventory))
    if (CharacterInventory* inventory = CharacterInventory::Of(player)) inventory->Toggle = false;
  if (!living) living = LivingStats::Find(player->gameObject());
}

void CharacterHUDCanvas::InputStep() {
  bool& locked = MouseLock::MouseLocked();
  if (input::GetKeyDown(KeyCode::E)) locked = !TogglePanelByName(kInventory);
  if (input::GetKeyDown(KeyCode::Escape)) locked = !TogglePanelByName(kInGameMenu);
  locked = !(IsPanelOpened(kInGameMenu) || IsPanelOpened(kInventory) || IsPanelOpened(kCraft) || IsPanelOpened(kInventoryTrade) ||
             IsPanelOpened(kSettings) || ListOpen());
}

CharacterInventory* CharacterHUDCanvas::PlayingInventory() const {
  PlayerManager* pm = Fendrel::playerManager().get();
  CharacterSystem* player = pm ? pm->playingCharacter.get() : nullptr;
  return player ? CharacterInventory::Of(player) : nullptr;
}

bool CharacterHUDCanvas::ListOpen() const {
  if (FindPage(kInventory)) return false;
  const CharacterInventory* inventory = PlayingInventory();
  return inventory && inventory->Toggle;
}

bool CharacterHUDCanvas::TogglePanelByName(const std::string& name) {
  if (name != kInventory || FindPage(kInventory)) return PanelsManager::TogglePanelByName(name);
  CharacterInventory* inventory = PlayingInventory();
  if (!inventory) return false;
  inventory->Toggle = !inventory->Toggle;
  return inventory->Toggle;
}

void CharacterHUDCanvas::OpenSecondInventory(CharacterInventory* inventory, const std::string& type) {
  if (IsPanelOpened(kInventoryTrade)) {
    ClosePanelByName(kInventoryTrade);
    return;
  }
  GUIIStockItemLoader* loader = SecondItemLoader.get();
  if (!loader) return;
  loader->OpenInventory(inventory, type);
  OpenPanelByName(kInventoryTrade);
}

void CharacterHUDCanvas::CloseSecondInventory() { ClosePanelByName(kInventoryTrade); }

}  // namespace gorrim
