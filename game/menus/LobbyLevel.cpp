/*
 * Checks once at start whether the level can be played and sets the button's look from that, then
 * moves the selection mark every frame.
 */
#include "game/menus/LobbyLevel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuManager.h"

namespace gorrim {

void LobbyLevel::OnStart() {
  MainMenuManager* menu = Menu.get();
  // Without a menu the level counts as unavailable.
  available_ = menu && menu->LevelAvailable(Level);
  if (Text* t = Label.get()) t->text = available_ ? Caption : Caption + " (unavailable)";
  if (Button* b = gameObject().GetComponent<Button>()) b->interactable = available_;
  // Multiplies the existing alpha, so 1 becomes 0.4; running this twice would dim it further.
  if (!available_)
    if (Image* look = gameObject().GetComponent<Image>()) look->color.a *= 0.4f;
}

void LobbyLevel::OnUpdate() {
  const MainMenuManager* menu = Menu.get();
  if (GameObject* mark = Selected.get()) mark->SetActive(available_ && menu && menu->SceneStart == Level);
}

}  // namespace gorrim
