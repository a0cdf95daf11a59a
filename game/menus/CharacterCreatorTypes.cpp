/*
 * Enters the character selection's components in the global TypeRegistry, pairing each listed
 * field and method with a string name. The string and the C++ member are independent: renaming the
 * member leaves the string as it was, and changing the string breaks whatever refers to the old
 * name. State that the components find or fill at run time is partly left out.
 */
#include "game/menus/CharacterCreatorTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBehaviour.h"
#include "game/menus/CharacterBadge.h"
#include "game/menus/CharacterCreator.h"
#include "game/menus/CharacterCreatorCanvas.h"
#include "game/menus/CharacterNameField.h"
#include "game/menus/CharactersBadgesRefresher.h"
#include "game/menus/GUICharacterPreset.h"
#include "game/menus/GUICharacterPresetLoader.h"
#include "game/menus/GUILevelPresetSelector.h"

namespace gorrim {

void RegisterCharacterCreatorTypes() {
  TypeRegistry& r = TypeRegistry::Global();
  // gameManage, Save and playerManage have no entry here: OnStart finds them in the world and
  // overwrites what they held.
  r.Register<CharacterCreator>("CharacterCreator")
      .Field("skin", &CharacterCreator::skin)
      .Field("PlayerIndex", &CharacterCreator::PlayerIndex)
      .Field("CharacterBase", &CharacterCreator::CharacterBase)
      .Field("State", &CharacterCreator::State)
      .Field("CharactersIcon", &CharacterCreator::CharactersIcon)
      .Method<&CharacterCreator::OpenCharacter>("OpenCharacter")
      .Method<&CharacterCreator::SetCharacter>("SetCharacter");
  // CreateCharacter and SelectCharacter, which take a Text and a character, have no name here.
  // CreateCharacterFromField offers the first without an argument, and a badge's PlayThisCharacter
  // leads to the second. Characters is not listed either; LoadCharacters fills it.
  r.Register<CharacterCreatorCanvas>("CharacterCreatorCanvas")
      .Field("CharacterBadgeTemplate", &CharacterCreatorCanvas::CharacterBadgeTemplate)
      .Field("Canvas", &CharacterCreatorCanvas::Canvas)
      .Field("View", &CharacterCreatorCanvas::View)
      .Field("NameField", &CharacterCreatorCanvas::NameField)
      .Field("PresetName", &CharacterCreatorCanvas::PresetName)
      .Field("Notice", &CharacterCreatorCanvas::Notice)
      .Method<&CharacterCreatorCanvas::Setup>("Setup")
      .Method<&CharacterCreatorCanvas::ClearCanvas>("ClearCanvas")
      .Method<&CharacterCreatorCanvas::LoadCharacters>("LoadCharacters")
      .Method<&CharacterCreatorCanvas::DrawCharactersToCanvas>("DrawCharactersToCanvas")
      .Method<&CharacterCreatorCanvas::CreateCharacterFromField>("CreateCharacterFromField")
      .Method<&CharacterCreatorCanvas::SetCharacter>("SetCharacter")
      .Method<&CharacterCreatorCanvas::SelectCreateCharacter>("SelectCreateCharacter")
      .Method<&CharacterCreatorCanvas::RemoveCharacter>("RemoveCharacter");
  // CharacterData and CharacterCreatorS are not listed: DrawCharactersToCanvas sets them on each
  // copy after instantiating it. Index is listed, but the same step overwrites the value that came
  // from the template.
  r.Register<CharacterBadge>("CharacterBadge")
      .Field("GUIImage", &CharacterBadge::GUIImage)
      .Field("GUIName", &CharacterBadge::GUIName)
      .Field("GUIType", &CharacterBadge::GUIType)
      .Field("Index", &CharacterBadge::Index)
      .Field("Confirm", &CharacterBadge::Confirm)
      .Field("Selected", &CharacterBadge::Selected)
      .Method<&CharacterBadge::Delete>("Delete")
      .Method<&CharacterBadge::AskDelete>("AskDelete")
      .Method<&CharacterBadge::CancelDelete>("CancelDelete")
      .Method<&CharacterBadge::PlayThisCharacter>("PlayThisCharacter");
  // One reference and no methods, so this entry offers nothing to call by name.
  r.Register<CharactersBadgesRefresher>("CharactersBadgesRefresher")
      .Field("characterCreator", &CharactersBadgesRefresher::characterCreator);
  r.Register<GUICharacterPresetLoader>("GUICharacterPresetLoader")
      .Field("CharacterPresetTemplate", &GUICharacterPresetLoader::CharacterPresetTemplate)
      .Field("Canvas", &GUICharacterPresetLoader::Canvas)
      .Field("View", &GUICharacterPresetLoader::View)
      .Field("Description", &GUICharacterPresetLoader::Description)
      .Field("CharacterPresets", &GUICharacterPresetLoader::CharacterPresets)
      .Method<&GUICharacterPresetLoader::Draw>("Draw")
      .Method<&GUICharacterPresetLoader::ClearCanvas>("ClearCanvas");
  // UiBehaviour is given as a second type here and for GUILevelPresetSelector, while the other
  // entries name only their own type.
  r.Register<GUICharacterPreset, UiBehaviour>("GUICharacterPreset")
      .Field("GUIImage", &GUICharacterPreset::GUIImage)
      .Field("Name", &GUICharacterPreset::Name)
      .Field("Description", &GUICharacterPreset::Description)
      .Field("Index", &GUICharacterPreset::Index)
      .Method<&GUICharacterPreset::Select>("Select")
      .Method<&GUICharacterPreset::Hover>("Hover");
  r.Register<GUILevelPresetSelector, UiBehaviour>("GUILevelPresetSelector")
      .Field("Level", &GUILevelPresetSelector::Level)
      .Field("Icon", &GUILevelPresetSelector::Icon)
      .Field("Name", &GUILevelPresetSelector::Name)
      .Field("Detail", &GUILevelPresetSelector::Detail)
      .Method<&GUILevelPresetSelector::Select>("Select");
  // Only the font size has a name here: OnGui takes the text from the Text on the same object and
  // the length limit from PlayerSave.
  r.Register<CharacterNameField>("CharacterNameField").Field("fontSize", &CharacterNameField::fontSize);
}

}  // namespace gorrim
