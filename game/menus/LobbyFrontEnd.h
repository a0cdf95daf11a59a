#pragma once
// Which of the lobby's two front ends the landing page shows: the panels (MainMenuManager on
// its canvas) or the pages (Mainmenu, drawn in the GUI pass). Both drive the same session
// (LobbySession); the player switches with a button on either one ("Simple Lobby" on the
// panels, "Full Lobby" on the pages). The choice is stored under "lobbyfront" ("pages", any
// other value or none: the panels), so that the lobby a game returns to is the one it was
// started from, and the next start opens it again.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class GameObject;

class LobbyFrontEnd : public Component {
 public:
  Ref<GameObject> Panels;  // the retained-UI lobby's root (its canvas)
  Ref<GameObject> Pages;   // the object of the immediate-mode lobby

  void UsePages();
  void UsePanels();
  bool showingPages() const;

  // Applies the stored choice before the landing page is first drawn.
  void OnCreate() override;

 private:
  void Show(bool pages);
};

}  // namespace gorrim
