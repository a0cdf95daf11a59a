#include "game/items/ObjectTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/MouseLock.h"

namespace gorrim {

void ObjectTrigger::OnExit() {
  characterTemp = nullptr;
  ShowInfo = false;
}

void ObjectTrigger::GetInfo() { ShowInfo = true; }

void ObjectTrigger::Pickup(CharacterSystem* character) { characterTemp = character; }

bool ObjectTrigger::WithinUse(const CharacterSystem& user) const {
  return math::Distance(transform().position(), user.transform().position() + Offset) <= DistanceLimit;
}

void ObjectTrigger::UpdateFunction() {
  CharacterSystem* character = characterTemp.get();
  if (!character) return;
  if (!WithinUse(*character)) OnExit();
  else OnStay();
}

void ObjectTrigger::OnGui() {
  // While a panel or menu has the pointer (the inventory, a storage box's panel) the look ray
  // still finds the object, but its caption would sit on the panel: none is drawn then.
  if (!CaptionShown() || !MouseLock::MouseLocked()) return;
  Camera* camera = Camera::main();
  if (!camera) return;
  Vec3 screen = camera->WorldToScreenPoint(transform().position() + Offset);
  // The label style is shared by every caption, so centring it here centres them all alike.
  GuiStyle& style = gui::skin().label;
  style.alignment = TextAnchor::MiddleCenter;
  const Vec2 at = gui::System().ScreenToGui(Vec2{screen.x, static_cast<float>(Screen::height()) - screen.y});
  gui::Label(Rect(at.x, at.y, 200.0f, 60.0f), ActiveText, style);
}

}  // namespace gorrim
