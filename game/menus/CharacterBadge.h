#pragma once
// One saved character in the lobby's list (a copy of CharacterCreatorCanvas's template): its
// preset's picture and its name. The badge is the button that plays the character; its "X"
// asks before the character goes ("Yes" removes it, "No" keeps it). `Selected` is shown on
// the badge of the character chosen now.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/save/CharacterSaveData.h"

namespace gorrim {

class CharacterCreatorCanvas;
class GameObject;
class Image;
class Text;

class CharacterBadge : public Component {
 public:
  Ref<Image> GUIImage;
  Ref<Text> GUIName;
  Ref<Text> GUIType;  // not filled
  CharacterSaveData CharacterData;
  int Index = 0;  // list position
  Ref<CharacterCreatorCanvas> CharacterCreatorS;
  Ref<GameObject> Confirm;   // the question "Remove?" with "Yes" and "No"
  Ref<GameObject> Selected;  // shown while this is the chosen character

  // Removes the character ("Yes").
  void Delete();
  // Shows the question ("X") / hides it ("No").
  void AskDelete();
  void CancelDelete();
  // Chooses this character for play; nothing for a badge without a name.
  void PlayThisCharacter();
};

}  // namespace gorrim
