#pragma once
// The character selection of the immediate-mode lobby (Mainmenu draws it in its GUI pass
// through DrawCharacterCreator): pick a saved character of the catalog or create one from a
// preset body and a typed name. Four views, in `State`:
//   0 choice        the chosen character's name, "Create" and "Characters"
//   1 preset picker five picture buttons ("Policeman", "Farmer", "Salaryman", "Nu New",
//                   "Doctor"); "Cancel" only when the catalog holds a character, since an
//                   empty catalog always leads here
//   2 name entry    a text field for the name, "Create" and "Cancel"
//   3 the list      one row per saved character (choose it; "X" then "Yes" or "No" removes
//                   it), "Close"
// A created character gets a key of its own and enters the catalog (PlayerSave::AddCharacter)
// and becomes the chosen one; the chosen character is what the session spawns: SetCharacter
// hands its name and key to the GameManager and its preset to the CharacterManager. The list
// position of the chosen character is kept under "INDEX_CRE_CHAR" for the next start.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/gui/AssetRefs.h"
#include "engine/math/Math.h"
#include "game/save/CharacterSaveData.h"

namespace gorrim {

class GameManager;
class PlayerManager;
class PlayerSave;
class StyleManager;
struct GuiStyle;

class CharacterCreator : public Component {
 public:
  static constexpr const char* kIndexKey = "INDEX_CRE_CHAR";
  static constexpr int kPresetButtons = 5;
  static constexpr const char* kPresetCaptions[kPresetButtons] = {"Policeman", "Farmer", "Salaryman", "Nu New", "Doctor"};

  GuiSkinRef skin;                             // none: StyleManager skin 0
  int PlayerIndex = 0;                         // preset of the chosen character, clamped to CharacterBase
  std::vector<Ref<GameObject>> CharacterBase;  // only its length counts
  Ref<GameManager> gameManage;
  Ref<PlayerSave> Save;
  Ref<PlayerManager> playerManage;
  int State = 0;                           // 0 choice, 1 preset picker, 2 name entry, 3 saved-character list
  std::vector<TextureRef> CharactersIcon;  // preset pictures, by preset index

  // Shows the choice view with the catalog as it is stored now, the chosen character
  // (INDEX_CRE_CHAR, clamped to the catalog) selected.
  void OpenCharacter();
  // Makes the chosen character the session's: its name and key, and its preset to spawn.
  void SetCharacter();
  // Draws the current view; called in a GUI pass.
  void DrawCharacterCreator();

  // What the views read (tests, Mainmenu).
  const std::vector<CharacterSaveData>& Characters() const { return characters_; }
  const CharacterSaveData& currentCharacter() const { return currentCharacter_; }
  const CharacterSaveData& characterCreate() const { return characterCreate_; }
  int indexCharacter() const { return indexCharacter_; }
  int indexDelete() const { return indexDelete_; }
  // Why the last "Create" was refused; empty when it was not.
  const std::string& notice() const { return notice_; }

  void OnStart() override;
  void OnUpdate() override;

 private:
  void ChangeView(int state);
  void LoadCharacters();
  void DrawChoice(float W, float H, float d, GuiStyle& label);
  void DrawPresetPicker(float W, float H, float d, GuiStyle& label);
  void DrawNameEntry(float W, float H, float d);
  void DrawList(float W, float H, float d, GuiStyle& label);
  void Create();
  void Choose(int i);
  void Remove(int i);

  Vec2 scrollPosition_{0, 0};
  std::vector<CharacterSaveData> characters_;
  CharacterSaveData currentCharacter_;
  CharacterSaveData characterCreate_;
  int indexCharacter_ = 0;
  int indexDelete_ = -1;
  float delta_ = 0;
  std::string notice_;
  Ref<StyleManager> styleManager_;
};

}  // namespace gorrim
