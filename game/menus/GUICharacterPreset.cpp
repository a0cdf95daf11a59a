/*
 * Passes a tile's click or hover on to the lobby, whose objects it looks up in the world by type
 * each time. A tile copied from a template therefore needs no links of its own to them.
 */
#include "game/menus/GUICharacterPreset.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/menus/CharacterCreatorCanvas.h"
#include "game/menus/GUICharacterPresetLoader.h"
#include "game/menus/MainMenuManager.h"

namespace gorrim {

void GUICharacterPreset::Select() {
  // The two lookups are independent: without a menu the preset is still selected, without a canvas
  // only the page changes.
  if (MainMenuManager* menu = world().FindObjectOfType<MainMenuManager>()) menu->OpenPanelByName("NewCharacter");
  if (CharacterCreatorCanvas* list = world().FindObjectOfType<CharacterCreatorCanvas>()) list->SelectCreateCharacter(Index);
}

void GUICharacterPreset::Hover() {
  if (GUICharacterPresetLoader* loader = world().FindObjectOfType<GUICharacterPresetLoader>())
    if (Text* description = loader->Description.get()) description->text = Description;
}

}  // namespace gorrim
