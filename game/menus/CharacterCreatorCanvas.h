#pragma once
// The character selection of the retained-UI lobby (MainMenuManager): the saved characters as
// badges (CharacterBadge copies of `CharacterBadgeTemplate` stacked in `Canvas`), creating a
// character from a preset tile (GUICharacterPreset) and a typed name, and handing the chosen
// one to the session through the CharacterManager.
//
// Pages of the lobby it moves between: "LoadCharacter" (the badges and the preset tiles),
// "NewCharacter" (after a preset tile: the name), "EnterWorld" (after a badge). A created
// character is keyed and enters the catalog (CharacterManager.CreateCharacter), and both a
// created and a chosen character are remembered under "INDEX_CRE_CHAR" (their list position),
// so the next start selects them again.
//
// The list shows the badges that fit in `View` (all of them without one); the mouse wheel
// over it scrolls.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/save/CharacterSaveData.h"

namespace gorrim {

class RectTransform;
class Text;

class CharacterCreatorCanvas : public Component {
 public:
  static constexpr const char* kIndexKey = "INDEX_CRE_CHAR";
  static constexpr float kSpacing = 5.0f;

  Ref<RectTransform> CharacterBadgeTemplate;  // one badge
  Ref<RectTransform> Canvas;                  // holds the badges
  Ref<RectTransform> View;                    // the visible part of the list
  std::vector<CharacterSaveData> Characters;  // the catalog as last loaded
  Ref<Text> NameField;                        // the typed name CreateCharacterFromField creates with
  Ref<Text> PresetName;                       // shows the preset of the character being created
  Ref<Text> Notice;                           // why the last creation was refused

  // Empties the list and reads the remembered position again.
  void Setup();
  // Destroys every badge.
  void ClearCanvas();
  // Reads the catalog, makes the remembered character (clamped to it) the session's, and
  // draws the badges.
  void LoadCharacters();
  void DrawCharactersToCanvas();
  // Creates a character named by the text of `textName` (see the header comment); on
  // success the list page opens again, the new character chosen.
  void CreateCharacter(Text* textName);
  // CreateCharacter with NameField (bound to the "Create" button).
  void CreateCharacterFromField();
  // The character chosen for play, then the "EnterWorld" page.
  void SelectCharacter(const CharacterSaveData& character);
  // Hands the chosen character to the session again (before the game starts).
  void SetCharacter();
  // Starts creating a character of preset `index`.
  void SelectCreateCharacter(int index);
  // Removes the character at list position `index` from the catalog.
  void RemoveCharacter(int index);

  int indexCharacter() const { return indexCharacter_; }
  float scrollPosition() const { return scrollPosition_; }

  void OnStart() override;
  void OnUpdate() override;

 private:
  // Places the badges for the scroll position; those outside the view are hidden.
  void LayOut();
  void Remember(int index);

  float scrollPosition_ = 0;
  int indexCharacter_ = 0;
};

}  // namespace gorrim
