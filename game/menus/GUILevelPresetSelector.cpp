#include "game/menus/GUILevelPresetSelector.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuManager.h"

namespace gorrim {

void GUILevelPresetSelector::OnStart() {
  if (Level.SceneName.empty()) return;
  if (Image* icon = Icon.get()) icon->texture = TextureRef(Level.Icon);
  if (Text* name = Name.get()) name->text = Level.LevelName;
  if (Text* detail = Detail.get()) detail->text = Level.Detail;
}

void GUILevelPresetSelector::Select() {
  MainMenuManager* menu = world().FindObjectOfType<MainMenuManager>();
  if (!menu || Level.SceneName.empty()) return;
  menu->LevelSelected(Level.SceneName);
  // A level the build lacks is refused with a line under the page; the tiles stay.
  if (menu->SceneStart == Level.SceneName) menu->OpenPreviousPanel();
}

}  // namespace gorrim
