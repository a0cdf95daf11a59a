/*
 * Switches between two root objects and stores the player's choice as a preference, which is
 * applied again on creation.
 */
#include "game/menus/LobbyFrontEnd.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"

namespace gorrim {

namespace {
constexpr const char* kKey = "lobbyfront";
constexpr const char* kPages = "pages";
}  // namespace

void LobbyFrontEnd::OnCreate() { Show(prefs::GetString(kKey, "") == kPages); }

void LobbyFrontEnd::UsePages() {
  prefs::SetString(kKey, kPages);
  Show(true);
}

void LobbyFrontEnd::UsePanels() {
  prefs::SetString(kKey, "panels");
  Show(false);
}

// Reads the object's own active flag, so an inactive parent does not change the answer.
bool LobbyFrontEnd::showingPages() const {
  const GameObject* pages = Pages.get();
  return pages && pages->activeSelf();
}

// Saves nothing itself, so start-up can apply the default without storing it.
void LobbyFrontEnd::Show(bool pages) {
  if (GameObject* o = Panels.get()) o->SetActive(!pages);
  if (GameObject* o = Pages.get()) o->SetActive(pages);
}

}  // namespace gorrim
