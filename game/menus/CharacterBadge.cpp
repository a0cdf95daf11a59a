/*
 * Turns a badge's button presses into calls on the list that holds it, or into showing and hiding
 * its own question. A reference that resolves to null makes the press do nothing.
 */
#include "game/menus/CharacterBadge.h"

#include "engine/core/GameObject.h"
#include "game/menus/CharacterCreatorCanvas.h"

namespace gorrim {

void CharacterBadge::Delete() {
  if (CharacterCreatorCanvas* list = CharacterCreatorS.get()) list->RemoveCharacter(Index);
}

void CharacterBadge::AskDelete() {
  if (GameObject* confirm = Confirm.get()) confirm->SetActive(true);
}

void CharacterBadge::CancelDelete() {
  if (GameObject* confirm = Confirm.get()) confirm->SetActive(false);
}

void CharacterBadge::PlayThisCharacter() {
  CharacterCreatorCanvas* list = CharacterCreatorS.get();
  if (list && !CharacterData.PlayerName.empty()) list->SelectCharacter(CharacterData);
}

}  // namespace gorrim
