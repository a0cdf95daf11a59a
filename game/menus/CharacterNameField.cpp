#include "game/menus/CharacterNameField.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/save/PlayerSave.h"

namespace gorrim {

void CharacterNameField::OnGui() {
  Text* text = gameObject().GetComponent<Text>();
  if (!text) return;
  // The field lies over the Text's rectangle: screen pixels from the UI, virtual ones for the GUI.
  const Rect area = gui::System().ScreenToGui(world().system<UiSystem>().ScreenRect(gameObject()));
  GuiStyle& field = gui::skin().textField;
  const GuiStyle before = field;
  field.fontSize = fontSize;
  field.alignment = TextAnchor::MiddleCenter;
  text->text = gui::TextField(area, text->text, static_cast<int>(PlayerSave::kMaxCharacterNameChars));
  field = before;
}

}  // namespace gorrim
