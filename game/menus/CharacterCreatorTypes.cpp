#include "game/menus/CharacterCreatorTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/menus/CharacterCreator.h"

namespace gorrim {

void RegisterCharacterCreatorTypes() {
  TypeRegistry& r = TypeRegistry::Global();
  r.Register<CharacterCreator>("CharacterCreator")
      .Field("skin", &CharacterCreator::skin)
      .Field("PlayerIndex", &CharacterCreator::PlayerIndex)
      .Field("CharacterBase", &CharacterCreator::CharacterBase)
      .Field("State", &CharacterCreator::State)
      .Field("CharactersIcon", &CharacterCreator::CharactersIcon)
      .Method<&CharacterCreator::OpenCharacter>("OpenCharacter")
      .Method<&CharacterCreator::SetCharacter>("SetCharacter");
}

}  // namespace gorrim
