/*
 * Builds and scrolls a list of badge objects, one for each saved character, and passes choices,
 * creations and removals on to the CharacterManager. LoadCharacters is the centre: it reads the
 * catalog, hands over the chosen character and calls DrawCharactersToCanvas, which replaces the
 * badges and leaves their final places to LayOut. The badges call back into SelectCharacter and
 * RemoveCharacter with the data copied into them. Remember keeps indexCharacter_ and the
 * preferences in step; Setup reads the stored value back, so a position held only in memory is
 * lost there.
 */
#include "game/menus/CharacterCreatorCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/net/CharacterManager.h"
#include "game/core/Fendrel.h"
#include "game/net/GameManager.h"
#include "game/menus/CharacterBadge.h"
#include "game/menus/MainMenuManager.h"
#include "game/save/PlayerSave.h"

namespace gorrim {

namespace {

constexpr const char* kLoadCharacter = "LoadCharacter";
constexpr const char* kEnterWorld = "EnterWorld";
constexpr const char* kRefusedName = "Type a name: 1 to 24 characters, no ^";

// Measures a rectangle inside a parent of the given size and drops its position, as the list works
// only with heights.
Vec2 SizeIn(const RectTransform& rt, Vec2 parentSize) {
  const Rect r = rt.LocalRect(Rect(0, 0, parentSize.x, parentSize.y));
  return {r.width, r.height};
}

int PositionOf(const std::vector<CharacterSaveData>& list, const std::string& key) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].CharacterKey == key) return static_cast<int>(i);
  return -1;
}

}  // namespace

void CharacterCreatorCanvas::OnStart() { Setup(); }

void CharacterCreatorCanvas::Setup() {
  ClearCanvas();
  indexCharacter_ = prefs::GetInt(kIndexKey);
}

void CharacterCreatorCanvas::ClearCanvas() {
  RectTransform* canvas = Canvas.get();
  if (!canvas) return;
  // A copy of the child list, so that destroying children cannot disturb the walk.
  const std::vector<Transform*> children = canvas->transform().children();
  for (Transform* child : children) {
    // Hidden at once: the old badges neither draw nor take the pointer in the frame they go.
    child->gameObject().SetActive(false);
    world().Destroy(&child->gameObject());
  }
}

void CharacterCreatorCanvas::Remember(int index) {
  indexCharacter_ = index;
  prefs::SetInt(kIndexKey, index);
  prefs::Save();
}

void CharacterCreatorCanvas::LoadCharacters() {
  PlayerSave* save = Fendrel::playerSave().get();
  if (!save) return;
  Characters = save->LoadAllCharacters();
  if (!Characters.empty()) {
    // The clamped position is not written back to the preferences; only Remember does that. An
    // empty catalog skips this step, as its upper bound would be -1, and hands nobody over.
    indexCharacter_ = std::clamp(indexCharacter_, 0, static_cast<int>(Characters.size()) - 1);
    if (CharacterManager* characters = Fendrel::characterManager().get()) characters->SetupCharacter(Characters[indexCharacter_]);
  }
  DrawCharactersToCanvas();
}

void CharacterCreatorCanvas::DrawCharactersToCanvas() {
  RectTransform* canvas = Canvas.get();
  RectTransform* tmpl = CharacterBadgeTemplate.get();
  if (!canvas || !tmpl) return;
  ClearCanvas();
  const float h = SizeIn(*tmpl, canvas->sizeDelta).y;
  const CharacterManager* characters = Fendrel::characterManager().get();
  for (size_t i = 0; i < Characters.size(); ++i) {
    const CharacterSaveData& entry = Characters[i];
    GameObject& copy = world().Instantiate(tmpl->gameObject(), Vec3{0, 0, 0}, math::kIdentity, &canvas->transform());
    copy.name = entry.PlayerName;
    if (auto* rt = copy.GetComponent<RectTransform>()) {
      // These are the places without scrolling: with a height of 100 the badges stand at 0, 105
      // and 210. LayOut sets y again at the end.
      rt->anchoredPosition = {kSpacing, static_cast<float>(i) * (h + kSpacing)};
      rt->scale = tmpl->scale;
    }
    CharacterBadge* badge = copy.GetComponent<CharacterBadge>();
    if (!badge) continue;
    badge->Index = static_cast<int>(i);
    badge->CharacterData = entry;
    badge->CharacterCreatorS = this;
    const int preset = entry.CharacterIndex;
    const bool pictured = characters && preset >= 0 && preset < static_cast<int>(characters->CharacterPresets.size());
    if (Image* picture = badge->GUIImage.get()) {
      // No preset of that index: a badge without a picture, not a flat patch of colour.
      picture->SetEnabled(pictured);
      picture->texture = pictured ? TextureRef(characters->CharacterPresets[preset].Icon) : TextureRef();
    }
    if (Text* name = badge->GUIName.get()) name->text = entry.PlayerName;
    if (GameObject* selected = badge->Selected.get()) selected->SetActive(static_cast<int>(i) == indexCharacter_);
    if (GameObject* confirm = badge->Confirm.get()) confirm->SetActive(false);
  }
  canvas->sizeDelta = {canvas->sizeDelta.x, (h + kSpacing) * static_cast<float>(Characters.size())};
  // The chosen character is in view.
  if (const RectTransform* view = View.get()) {
    const float step = h + kSpacing;
    // The last badge needs no gap below it, hence the added spacing: three badges of 100 take 310,
    // and 315 / 105 gives 3 where 310 / 105 would give 2. A smaller view still counts as one row.
    const int rows = std::max(1, static_cast<int>((SizeIn(*view, view->sizeDelta).y + kSpacing) / step));
    const int first = static_cast<int>(std::lround(scrollPosition_ / step));
    if (indexCharacter_ < first) scrollPosition_ = step * static_cast<float>(indexCharacter_);
    // Scrolls just far enough to make the chosen badge the last visible one: position 5 with three
    // rows gives 105 * 3 = 315, so 3, 4 and 5 show.
    if (indexCharacter_ >= first + rows) scrollPosition_ = step * static_cast<float>(indexCharacter_ - rows + 1);
  }
  LayOut();
}

void CharacterCreatorCanvas::LayOut() {
  RectTransform* canvas = Canvas.get();
  RectTransform* tmpl = CharacterBadgeTemplate.get();
  if (!canvas || !tmpl) return;
  const float h = SizeIn(*tmpl, canvas->sizeDelta).y;
  const float step = h + kSpacing;
  const int count = static_cast<int>(Characters.size());
  int rows = count;
  if (const RectTransform* view = View.get())
    rows = std::max(1, static_cast<int>((SizeIn(*view, view->sizeDelta).y + kSpacing) / step));
  const int lastFirst = std::max(0, count - rows);
  // Eight badges in three rows can start at 5 at most. Rounding to a whole row and writing the
  // result back keeps wheel turns past either end from piling up.
  int first = std::clamp(static_cast<int>(std::lround(scrollPosition_ / step)), 0, lastFirst);
  scrollPosition_ = step * static_cast<float>(first);
  for (Transform* child : canvas->transform().children()) {
    CharacterBadge* badge = child->gameObject().GetComponent<CharacterBadge>();
    // Badges waiting to be destroyed can still be children here; without this test they could be
    // shown again among the new ones.
    if (!badge || child->gameObject().destroyPending()) continue;
    // Badge 5 with first at 3 lands in row 2; a badge above the view gets a negative row and is
    // hidden.
    const int row = badge->Index - first;
    if (auto* rt = child->gameObject().GetComponent<RectTransform>()) rt->anchoredPosition.y = static_cast<float>(row) * step;
    child->gameObject().SetActive(row >= 0 && row < rows);
  }
}

void CharacterCreatorCanvas::OnUpdate() {
  const RectTransform* view = View.get();
  if (!view || !view->gameObject().activeInHierarchy()) return;
  const Input& in = world().system<Input>();
  const float wheel = in.mouseScrollDelta().y;
  if (wheel == 0) return;
  const Rect area = world().system<UiSystem>().ScreenRect(view->gameObject());
  if (!area.Contains(Gui::FromInputPosition(in.mousePosition()))) return;
  const RectTransform* tmpl = CharacterBadgeTemplate.get();
  const RectTransform* canvas = Canvas.get();
  if (!tmpl || !canvas) return;
  const float step = SizeIn(*tmpl, canvas->sizeDelta).y + kSpacing;
  // One row per update, however large the wheel value; LayOut corrects a step beyond the ends.
  scrollPosition_ += wheel > 0 ? -step : step;  // away from the player: back up the list
  LayOut();
}

void CharacterCreatorCanvas::CreateCharacter(Text* textName) {
  CharacterManager* characters = Fendrel::characterManager().get();
  if (!characters || !textName) return;
  // On refusal the typed text and the page stay as they are, so the name can be corrected.
  if (!characters->CreateCharacter(textName->text)) {
    if (Text* notice = Notice.get()) notice->text = kRefusedName;
    return;
  }
  if (Text* notice = Notice.get()) notice->text.clear();
  textName->text.clear();
  MainMenuManager* menu = world().FindObjectOfType<MainMenuManager>();
  PlayerSave* save = Fendrel::playerSave().get();
  if (!save) {
    // Nothing to list it in: it plays this session only.
    if (menu) menu->OpenPanelByNameNoPreviousSave(kEnterWorld);
    return;
  }
  const int created = PositionOf(save->LoadAllCharacters(), characters->SelectedCharacter.CharacterKey);
  // Remembered before LoadCharacters, which selects whoever stands at that position; Setup in
  // between reads the same value back.
  if (created >= 0) Remember(created);
  Setup();
  LoadCharacters();
  if (menu) menu->OpenPanelByNameNoPreviousSave(kLoadCharacter);
}

void CharacterCreatorCanvas::CreateCharacterFromField() { CreateCharacter(NameField.get()); }

void CharacterCreatorCanvas::SelectCharacter(const CharacterSaveData& character) {
  if (CharacterManager* characters = Fendrel::characterManager().get()) characters->SetupCharacter(character);
  // A character whose key is not in Characters is still handed over for play, but the stored
  // position does not move.
  if (const int at = PositionOf(Characters, character.CharacterKey); at >= 0) Remember(at);
  if (MainMenuManager* menu = world().FindObjectOfType<MainMenuManager>()) menu->OpenPanelByName(kEnterWorld);
}

void CharacterCreatorCanvas::SetCharacter() {
  if (CharacterManager* characters = Fendrel::characterManager().get()) characters->SetCharacter();
}

void CharacterCreatorCanvas::SelectCreateCharacter(int index) {
  CharacterManager* characters = Fendrel::characterManager().get();
  if (!characters) return;
  // The index goes on unchecked; only the caption below is guarded, and it is empty when no preset
  // has that index.
  characters->SelectCreateCharacter(index);
  if (Text* notice = Notice.get()) notice->text.clear();
  if (Text* preset = PresetName.get())
    preset->text = index >= 0 && index < static_cast<int>(characters->CharacterPresets.size())
                       ? characters->CharacterPresets[index].Name
                       : std::string();
}

void CharacterCreatorCanvas::RemoveCharacter(int index) {
  CharacterManager* characters = Fendrel::characterManager().get();
  if (!characters || index < 0 || index >= static_cast<int>(Characters.size())) return;
  characters->RemoveCharacter(Characters[index]);
  // The chosen character keeps its place when one above it goes.
  if (index < indexCharacter_) Remember(indexCharacter_ - 1);
  // If the chosen character itself was removed, the index stays and the next one takes over; at
  // the end of the list, 3 of four, the clamp gives 2. All badges are replaced, including one
  // whose button led here.
  LoadCharacters();
}

}  // namespace gorrim
