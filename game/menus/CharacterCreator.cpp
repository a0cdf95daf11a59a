/*
 * Draws a four-view character menu anew in each GUI pass and acts on clicks as they are found.
 * DrawCharacterCreator picks the view by State, and the views change State to move on. Choosing
 * and creating end in SetCharacter, which hands the current character to the session; removing
 * goes through OpenCharacter, which selects again from what is left. With a PlayerSave,
 * characters_ is a copy of the stored catalog and is read again after a change. OnStart comes
 * first, since it finds the objects the rest relies on.
 */
#include "game/menus/CharacterCreator.h"

#include <algorithm>
#include <optional>

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Fendrel.h"
#include "game/core/StyleManager.h"
#include "game/net/CharacterManager.h"
#include "game/net/GameManager.h"
#include "game/net/PlayerManager.h"
#include "game/save/PlayerSave.h"

namespace gorrim {

namespace {
const Color kNoticeColour{1.0f, 0.45f, 0.35f, 1.0f};
}

void CharacterCreator::OnStart() {
  indexDelete_ = -1;
  Save = world().FindObjectOfType<PlayerSave>();
  gameManage = world().FindObjectOfType<GameManager>();
  playerManage = world().FindObjectOfType<PlayerManager>();
  styleManager_ = world().FindObjectOfType<StyleManager>();
  if (PlayerSave* save = Save.get()) characters_ = save->LoadAllCharacters();
  indexCharacter_ = prefs::GetInt(kIndexKey);
}

// Each update keeps nine tenths of delta_, so the slide runs by updates, not seconds: from 1 it
// falls to about 0.35 after ten, and a button offset by 300 * d is then still 105 away.
void CharacterCreator::OnUpdate() { delta_ += (0 - delta_) / 10; }

void CharacterCreator::ChangeView(int state) {
  State = state;
  delta_ = 1;
}

void CharacterCreator::LoadCharacters() {
  if (PlayerSave* save = Save.get()) characters_ = save->LoadAllCharacters();
}

void CharacterCreator::OpenCharacter() {
  State = 0;
  indexDelete_ = -1;
  delta_ = 1;
  notice_.clear();
  // Without a store characters_ stays as it is and nobody is selected here, which is why Create
  // then selects its character itself.
  if (!Save) return;
  LoadCharacters();
  if (characters_.empty()) {
    // Nobody left to choose: the session must not go on with a removed character.
    currentCharacter_ = {};
    return;
  }
  // The stored position can lie past the end: 4 with three characters becomes 2, the last one. The
  // empty case has to leave earlier, as its upper bound would be -1, below the lower one.
  indexCharacter_ = std::clamp(indexCharacter_, 0, static_cast<int>(characters_.size()) - 1);
  currentCharacter_ = characters_[indexCharacter_];
  PlayerIndex = currentCharacter_.CharacterIndex;
  SetCharacter();
}

void CharacterCreator::SetCharacter() {
  indexDelete_ = -1;
  PlayerIndex = currentCharacter_.CharacterIndex;
  // The spawn takes its preset from the character manager and the key from the session.
  if (CharacterManager* characters = Fendrel::characterManager().get()) characters->SetupCharacter(currentCharacter_);
  if (GameManager* gm = gameManage.get()) gm->CharacterKey = currentCharacter_.CharacterKey;
  if (CharacterBase.empty()) return;
  // This limits only PlayerIndex: with three bodies a preset of 4 gives 2 here, while the
  // CharacterManager has already been handed the 4.
  PlayerIndex = std::clamp(PlayerIndex, 0, static_cast<int>(CharacterBase.size()) - 1);
  if (GameManager* gm = gameManage.get()) gm->UserName = currentCharacter_.PlayerName;
}

// i must be a valid position in characters_, as nothing checks it here; DrawList passes its own
// loop index.
void CharacterCreator::Choose(int i) {
  indexCharacter_ = i;
  currentCharacter_ = characters_[i];
  prefs::SetInt(kIndexKey, i);
  prefs::Save();
  SetCharacter();
  State = 0;
}

void CharacterCreator::Remove(int i) {
  if (PlayerSave* save = Save.get()) save->RemoveCharacter(characters_[i]);
  // The chosen character keeps its place when one above it goes.
  if (i < indexCharacter_) {
    --indexCharacter_;
    prefs::SetInt(kIndexKey, indexCharacter_);
    prefs::Save();
  }
  // If the chosen character itself was removed, the next one takes its place, or the clamp steps
  // back: 3 of four becomes 2. OpenCharacter also switches to view 0, so State is set after it.
  OpenCharacter();
  State = 3;
}

// The typed name is the GameManager's UserName, which DrawNameEntry edits in place. A refused name
// returns with State unchanged, so the text stays there to be corrected.
void CharacterCreator::Create() {
  GameManager* gm = gameManage.get();
  const std::string typed = gm ? gm->UserName : std::string();
  std::optional<CharacterSaveData> created;
  if (PlayerSave* save = Save.get()) {
    created = save->AddCharacter(typed, characterCreate_.CharacterIndex);
  } else if (std::optional<std::string> name = PlayerSave::CharacterName(typed)) {
    // No save store: the character plays this session only.
    created = CharacterSaveData{*name, "", characterCreate_.CharacterIndex};
    characters_.push_back(*created);
  }
  if (!created) {
    notice_ = "Type a name: 1 to 24 characters, no ^";
    return;
  }
  characterCreate_ = *created;
  if (Save) {
    LoadCharacters();
    const auto it = std::find(characters_.begin(), characters_.end(), *created);
    // The new character's position is looked up in the reloaded list, not assumed to be the end.
    // If nothing matches, this is the list's size, which OpenCharacter clamps to the last entry.
    indexCharacter_ = static_cast<int>(it - characters_.begin());
    prefs::SetInt(kIndexKey, indexCharacter_);
    prefs::Save();
  } else {
    indexCharacter_ = static_cast<int>(characters_.size()) - 1;
  }
  OpenCharacter();
  if (!Save) {
    currentCharacter_ = *created;
    SetCharacter();
  }
  State = 3;
}

void CharacterCreator::DrawCharacterCreator() {
  const float W = static_cast<float>(gui::ScreenWidth()), H = static_cast<float>(gui::ScreenHeight());
  const float d = delta_;
  GuiSkin* s = skin.get();
  if (!s && skin.empty() && styleManager_) s = styleManager_->GetSkin(0);
  if (s) gui::SetSkin(s);
  // A copy, so the views can change it without touching the skin; taken after SetSkin to start
  // from the skin in use.
  GuiStyle label = gui::skin().label;
  switch (State) {
    case 0: DrawChoice(W, H, d, label); break;
    case 1: DrawPresetPicker(W, H, d, label); break;
    case 2: DrawNameEntry(W, H, d); break;
    case 3: DrawList(W, H, d, label); break;
    default: break;
  }
}

void CharacterCreator::DrawChoice(float W, float H, float d, GuiStyle& label) {
  label.fontSize = 25;
  label.alignment = TextAnchor::UpperCenter;
  if (GameManager* gm = gameManage.get()) gui::Label(Rect(W / 2 - 130, H / 2 - 50 - 100 * d, 260, 50), gm->UserName, label);
  if (gui::Button(Rect(W - 210 + 300 * d, 50, 160, 50), "Create")) ChangeView(1);
  if (gui::Button(Rect(W - 210 + 300 * d, 105, 160, 50), "Characters")) {
    ChangeView(3);
    LoadCharacters();
  }
  // An empty catalog always leads to the preset picker, in this very pass.
  if (characters_.empty()) State = 1;
}

void CharacterCreator::DrawPresetPicker(float W, float H, float d, GuiStyle& label) {
  if (!characters_.empty() && gui::Button(Rect(W - 210 + 300 * d, 50, 160, 50), "Cancel")) {
    ChangeView(0);
    return;
  }
  gui::BeginGroup(Rect(W / 2 - 520, H / 2 - 125 - 100 * d, 1040, 300));
  label.alignment = TextAnchor::UpperCenter;
  label.fontSize = 20;
  for (int k = 0; k < kPresetButtons; ++k) {
    const float x = 210.0f * static_cast<float>(k);
    // The empty button goes down first so that picture and caption lie over it. Five buttons of
    // 200 with gaps of 10 fill the group's 1040 exactly.
    const bool clicked = gui::Button(Rect(x, 0, 200, 300), "");
    if (k < static_cast<int>(CharactersIcon.size())) gui::DrawTexture(Rect(x, 0, 200, 300), CharactersIcon[k]);
    gui::Label(Rect(x, 20, 200, 300), kPresetCaptions[k], label);
    if (clicked) {
      characterCreate_ = CharacterSaveData{"", "", k};
      notice_.clear();
      State = 2;
    }
  }
  gui::EndGroup();
}

void CharacterCreator::DrawNameEntry(float W, float H, float d) {
  if (gui::Button(Rect(W - 210 + 300 * d, 50, 160, 50), "Cancel")) {
    ChangeView(0);
    return;
  }
  GameManager* gm = gameManage.get();
  if (gm) {
    gm->UserName = gui::TextField(Rect(W / 2 - 130, H / 2 - 50 - 100 * d, 260, 50), gm->UserName,
                                  static_cast<int>(PlayerSave::kMaxCharacterNameChars));
  }
  if (gui::Button(Rect(W / 2 - 130, H / 2 + 80 - 100 * d, 260, 50), "Create")) {
    Create();
    return;
  }
  if (!notice_.empty()) {
    GuiStyle line = gui::skin().label;
    line.alignment = TextAnchor::MiddleCenter;
    line.textColor = kNoticeColour;
    line.fontSize = 16;
    gui::Label(Rect(W / 2 - 200, H / 2 + 140 - 100 * d, 400, 30), notice_, line);
  }
}

void CharacterCreator::DrawList(float W, float H, float d, GuiStyle& label) {
  label.alignment = TextAnchor::MiddleLeft;
  label.fontSize = 25;
  if (gui::Button(Rect(W - 210 + 300 * d, 50, 160, 50), "Close")) {
    ChangeView(0);
    return;
  }
  const int count = static_cast<int>(characters_.size());
  scrollPosition_ = gui::BeginScrollView(Rect(W / 2 - 210, 50 + 300 * d, 420, H - 200), scrollPosition_,
                                         Rect(0, 0, 400, 160.0f * static_cast<float>(count)));
  for (int i = 0; i < count; ++i) {
    const float y = 160.0f * static_cast<float>(i);
    // This refers into characters_, which Remove reloads, so it must not be used after that call.
    const CharacterSaveData& c = characters_[i];
    const bool chosen = gui::Button(Rect(0, y, 340, 150), "");
    const int preset = c.CharacterIndex;
    if (preset >= 0 && preset < static_cast<int>(CharactersIcon.size()))
      gui::DrawTexture(Rect(0, y, 100, 150), CharactersIcon[preset]);
    gui::Label(Rect(120, y, 370, 150), c.PlayerName, label);
    bool removed = false;
    // One index holds the open question, so "X" on another row moves it there.
    if (i != indexDelete_) {
      if (gui::Button(Rect(350, y, 50, 50), "X")) indexDelete_ = i;
    } else {
      if (gui::Button(Rect(350, y, 50, 50), "No")) indexDelete_ = -1;
      removed = gui::Button(Rect(350, y + 60, 50, 50), "Yes");
    }
    if (removed) {
      // Leaving the loop by break, not return, still reaches EndScrollView, which has to close the
      // view begun above.
      Remove(i);
      break;  // the list changed under the walk
    }
    if (chosen) {
      Choose(i);
      break;
    }
  }
  gui::EndScrollView();
}

}  // namespace gorrim
