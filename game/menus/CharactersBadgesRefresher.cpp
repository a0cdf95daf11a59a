/*
 * Has the linked canvas load its characters on enable; an unset link does nothing.
 */
#include "game/menus/CharactersBadgesRefresher.h"

#include "game/menus/CharacterCreatorCanvas.h"

namespace gorrim {

void CharactersBadgesRefresher::OnEnable() {
  if (CharacterCreatorCanvas* list = characterCreator.get()) list->LoadCharacters();
}

}  // namespace gorrim
