#include "game/ui/GameUiTypes.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiTypes.h"
#include "game/characters/Crosshair.h"
#include "game/characters/CharacterSystem.h"
#include "game/ui/CharacterHUD.h"
#include "game/ui/CharacterHUDCanvas.h"
#include "game/ui/GameMenu.h"
#include "game/ui/StyleManager.h"

namespace gorrim {

void RegisterGameUiTypes() {
  RegisterUiTypes();
  RegisterAnimationTypes();
  auto& r = TypeRegistry::Global();
  r.Register<PanelInstance>("PanelInstance").Field("PanelBefore", &PanelInstance::PanelBefore);
  r.Register<PanelsManager>("PanelsManager")
      .Field("Pages", &PanelsManager::Pages)
      .Field("currentPanel", &PanelsManager::currentPanel)
      .Method<&PanelsManager::OpenPanelByName>("OpenPanelByName")
      .Method<&PanelsManager::OpenPanelByNameNoPreviousSave>("OpenPanelByNameNoPreviousSave")
      .Method<&PanelsManager::ClosePanelByName>("ClosePanelByName")
      .Method<&PanelsManager::OpenPreviousPanel>("OpenPreviousPanel")
      .Method<&PanelsManager::CloseAllPanels>("CloseAllPanels")
      .Method<&PanelsManager::DisableAllPanels>("DisableAllPanels")
      .Method<&PanelsManager::CloseAllPanelsInTheScene>("CloseAllPanelsInTheScene");
  r.Register<CharacterHUDCanvas, PanelsManager>("CharacterHUDCanvas")
      .Field("SecondItemLoader", &CharacterHUDCanvas::SecondItemLoader)
      .Field("Canvas", &CharacterHUDCanvas::Canvas)
      .Method<&CharacterHUDCanvas::CloseSecondInventory>("CloseSecondInventory");
  r.Register<GameMenu>("GameMenu").Field("skin", &GameMenu::skin).Field("BG", &GameMenu::BG).Field("Toggle", &GameMenu::Toggle);
  r.Register<GameMenuCanvas>("GameMenuCanvas")
      .Method<&GameMenuCanvas::Resume>("Resume")
      .Method<&GameMenuCanvas::Disconnect>("Disconnect");
  r.Register<StyleManager>("StyleManager").Field("Skins", &StyleManager::Skins);
  r.Register<CharacterHUD>("CharacterHUD")
      .Field("character", &CharacterHUD::character)
      .Field("Icon_HP", &CharacterHUD::Icon_HP)
      .Field("Icon_Food", &CharacterHUD::Icon_Food)
      .Field("Icon_Water", &CharacterHUD::Icon_Water)
      .Field("Bg", &CharacterHUD::Bg)
      .Field("Bar_Food", &CharacterHUD::Bar_Food)
      .Field("Bar_Water", &CharacterHUD::Bar_Water)
      .Field("Bar_Health", &CharacterHUD::Bar_Health)
      .Field("Skin", &CharacterHUD::Skin);
  r.Register<Crosshair>("Crosshair")
      .Field("CrosshairImg", &Crosshair::CrosshairImg)
      .Field("CrosshairZoomImg", &Crosshair::CrosshairZoomImg)
      .Field("CrosshairHit", &Crosshair::CrosshairHit)
      .Field("HitDuration", &Crosshair::HitDuration);
}

}  // namespace gorrim
