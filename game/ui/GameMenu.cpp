/*
 * Runs a pause menu in immediate mode: an update flips the shown flag, and the GUI pass draws and
 * handles the buttons only while it is set. Both menu classes write the same shared mouse lock.
 */
#include "game/ui/GameMenu.h"

#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "game/characters/MouseLock.h"
#include "game/core/Fendrel.h"
#include "game/net/GameManager.h"

namespace gorrim {

void GameMenu::OnUpdate() {
  if (!input::GetKeyDown(KeyCode::Escape)) return;
  // The lock takes the old flag: opening goes from false to true and so unlocks the cursor,
  // closing locks it again.
  const bool before = Toggle;
  Toggle = !Toggle;
  MouseLock::MouseLocked() = before;
}

void GameMenu::OnGui() {
  if (!Toggle) return;
  const float W = static_cast<float>(gui::ScreenWidth()), H = static_cast<float>(gui::ScreenHeight());
  if (GuiSkin* s = skin.get()) gui::SetSkin(s);
  if (const Texture* bg = BG.get()) gui::DrawTexture(Rect(0, 0, W, H), bg);
  if (gui::Button(Rect(W / 2 - 130, H / 2 - 80, 260, 50), "Resume")) {
    Toggle = false;
    MouseLock::MouseLocked() = true;
  }
  if (gui::Button(Rect(W / 2 - 130, H / 2 - 20, 260, 50), "Disconnect")) {
    if (GameManager* gm = Fendrel::gameManager().get()) gm->QuitGame();
    MouseLock::MouseLocked() = false;
  }
  // Works on a copy, so the title's size and colour don't leak into the skin's label style.
  GuiStyle title = gui::skin().label;
  title.fontSize = 50;
  title.alignment = TextAnchor::MiddleCenter;
  title.textColor = Color::White();
  gui::Label(Rect(0, H / 2 - 180, W, 30), "Main menu", title);
}

void GameMenuCanvas::Resume() { MouseLock::MouseLocked() = true; }
void GameMenuCanvas::Disconnect() { MouseLock::MouseLocked() = false; }

}  // namespace gorrim
