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
  if (CharacterInventory* inventory = CharacterInventory::Of(player)) inventory->Toggle = IsPanelOpened(kInventory);
  if (!living) living = LivingStats::Find(player->gameObject());
}

void CharacterHUDCanvas::InputStep() {
  bool& locked = MouseLock::MouseLocked();
  if (input::GetKeyDown(KeyCode::E)) locked = !TogglePanelByName(kInventory);
  if (input::GetKeyDown(KeyCode::Escape)) locked = !TogglePanelByName(kInGameMenu);
  locked = !(IsPanelOpened(kInGameMenu) || IsPanelOpened(kInventory) || IsPanelOpened(kCraft) ||
             IsPanelOpened(kInventoryTrade) || IsPanelOpened(kSettings));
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
