/*
 * Describes the menu, HUD and inventory component types to the global type registry, tying string
 * names to C++ types, members and methods. One entry point registers the engine's types first,
 * then the menus and HUD, and finishes by calling the inventory window and overlay registrations.
 * The names are lookup keys, as the hunger and thirst reader shows by finding a type and its
 * fields by string, so a renamed member keeps its key only while the string stays unchanged.
 */
#include "game/ui/GameUiTypes.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/Crosshair.h"
#include "game/core/StyleManager.h"
#include "game/items/CharacterInventory.h"
#include "game/items/ItemData.h"
#include "game/ui/CharacterHUD.h"
#include "game/ui/CharacterHUDCanvas.h"
#include "game/ui/DragItem.h"
#include "game/ui/DragShortcut.h"
#include "game/ui/DropShortcut.h"
#include "game/ui/DropSwapItem.h"
#include "game/ui/DropSwapShortcut.h"
#include "game/ui/GUIIStockItemLoader.h"
#include "game/ui/GUIItemCollector.h"
#include "game/ui/GUIItemDataNeed.h"
#include "game/ui/GUIPlayerItemLoader.h"
#include "game/ui/GameMenu.h"
#include "game/ui/UIInventory.h"
#include "game/ui/UpdateInventory.h"

namespace gorrim {

void RegisterGameUiTypes() {
  // The engine types come first because later registrations name engine classes such as
  // UiBehaviour as their base.
  RegisterUiTypes();
  RegisterAnimationTypes();
  auto& r = TypeRegistry::Global();
  // The link to the previous page is a registered field, although PanelsManager overwrites it each
  // time OpenPanel opens the page.
  r.Register<PanelInstance>("PanelInstance").Field("PanelBefore", &PanelInstance::PanelBefore);
  // The methods registered here take a page name or nothing at all. OpenPanel and ClosePanel,
  // which need a PanelInstance pointer, have no entry; their by-name forms stand in for them.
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
  // The second template argument names the base type. PanelsManager is registered just above, and
  // the other bases registered in this file likewise come before the types derived from them.
  r.Register<CharacterHUDCanvas, PanelsManager>("CharacterHUDCanvas")
      .Field("SecondItemLoader", &CharacterHUDCanvas::SecondItemLoader)
      .Field("Canvas", &CharacterHUDCanvas::Canvas)
      .Method<&CharacterHUDCanvas::CloseSecondInventory>("CloseSecondInventory");
  // Toggle is the same flag that the escape key flips, so a value set through the registry decides
  // whether the menu is drawn, but it does not touch the mouse lock.
  r.Register<GameMenu>("GameMenu").Field("skin", &GameMenu::skin).Field("BG", &GameMenu::BG).Field("Toggle", &GameMenu::Toggle);
  // These two entries let scene buttons reach the methods by name; the strings must match what the
  // buttons are bound to.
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
  // The two remaining groups register into the same global registry, so one call to this function
  // covers all three.
  RegisterInventoryWindowTypes();
  RegisterOverlayTypes();
}

// Registers the item grid, the drag and drop pieces and the shortcut slots. It relies on its
// caller having registered the engine types already, since several entries here derive from
// UiBehaviour.
void RegisterInventoryWindowTypes() {
  auto& r = TypeRegistry::Global();
  r.Register<GUIItemCollector>("GUIItemCollector")
      .Field("Icon", &GUIItemCollector::Icon)
      .Field("Num", &GUIItemCollector::Num)
      .Field("Name", &GUIItemCollector::Name)
      .Field("UpdateEnabled", &GUIItemCollector::UpdateEnabled)
      .Field("currentInventory", &GUIItemCollector::currentInventory)
      .Field("Type", &GUIItemCollector::Type);
  // Must stay ahead of the two loaders below, which name it as their base. The currentInventory
  // field is the one GUIPlayerItemLoader reassigns on update, so for that loader a value set here
  // lasts only until a playing character with an inventory is found.
  r.Register<GUIItemLoader>("GUIItemLoader")
      .Field("Canvas", &GUIItemLoader::Canvas)
      .Field("Item", &GUIItemLoader::Item)
      .Field("Size", &GUIItemLoader::Size)
      .Field("Spacing", &GUIItemLoader::Spacing)
      .Field("Type", &GUIItemLoader::Type)
      .Field("currentInventory", &GUIItemLoader::currentInventory)
      .Field("ShowEmptySlots", &GUIItemLoader::ShowEmptySlots)
      .Method<&GUIItemLoader::UpdateGUIInventory>("UpdateGUIInventory")
      .Method<&GUIItemLoader::Clear>("Clear");
  r.Register<GUIPlayerItemLoader, GUIItemLoader>("GUIPlayerItemLoader");
  // The doubled "I" is part of both the class name and the registered string; changing the string
  // alone would break lookups by the old name.
  r.Register<GUIIStockItemLoader, GUIItemLoader>("GUIIStockItemLoader");
  r.Register<UpdateInventory>("UpdateInventory").Field("inventory", &UpdateInventory::inventory);
  r.Register<DropSwapItem, UiBehaviour>("DropSwapItem").Field("GUIItem", &DropSwapItem::GUIItem);
  r.Register<GUIItemData>("GUIItemData")
      .Field("Icon", &GUIItemData::Icon)
      .Field("Name", &GUIItemData::Name)
      .Field("Num", &GUIItemData::Num)
      .Field("Item", &GUIItemData::Item);
  // Adds its own fields to those of GUIItemData; Inventory is capitalised here, unlike the
  // inventory field of UpdateInventory and UIInventory, and the keys must keep that difference.
  r.Register<GUIItemDataNeed, GUIItemData>("GUIItemDataNeed")
      .Field("Ready", &GUIItemDataNeed::Ready)
      .Field("NotReady", &GUIItemDataNeed::NotReady)
      .Field("Inventory", &GUIItemDataNeed::Inventory)
      .Field("Need", &GUIItemDataNeed::Need);
  r.Register<UIInventory>("UIInventory")
      .Field("inventory", &UIInventory::inventory)
      .Field("Skin", &UIInventory::Skin)
      .Field("size", &UIInventory::size);
  // Base of the two drag types that follow, which is why it is registered before them.
  r.Register<DragIconSource, UiBehaviour>("DragIconSource").Field("dragOnSurfaces", &DragIconSource::dragOnSurfaces);
  r.Register<DragItem, DragIconSource>("DragItem").Field("GUIItem", &DragItem::GUIItem);
  r.Register<DragShortcut, DragIconSource>("DragShortcut");
  r.Register<DropShortcut, UiBehaviour>("DropShortcut")
      .Field("ShortcutIndex", &DropShortcut::ShortcutIndex)
      .Field("Key", &DropShortcut::Key)
      .Method<&DropShortcut::UseItem>("UseItem");
  r.Register<DropSwapShortcut, UiBehaviour>("DropSwapShortcut");
}

}  // namespace gorrim
