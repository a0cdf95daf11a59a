/*
 * Shows, places and hides a tooltip by switching its object on and off, with shown() reading that
 * same switch. A hover routine calls ShowTooltip again each frame so the tooltip follows the
 * pointer, until the hover flag drops or the cursor is locked. The overload with a type first
 * selects a page of the tooltip through its PanelsManager.
 */
#include "game/ui/TooltipInstance.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/characters/MouseLock.h"
#include "game/ui/PanelsManager.h"

namespace gorrim {

void TooltipInstance::OnCreate() {
  panelsManager = gameObject().GetComponent<PanelsManager>();
  // A tooltip starts hidden, whatever state the scene gave it.
  HideTooltip();
}

void TooltipInstance::OnUpdate() {
  if (MouseLock::MouseLocked()) HideTooltip();
}

bool TooltipInstance::shown() const { return gameObject().activeSelf(); }

void TooltipInstance::HideTooltip() { gameObject().SetActive(false); }

void TooltipInstance::Place(const ItemCollectorPtr& itemCol, Vec2 pos) {
  Item = itemCol;
  if (auto* rt = gameObject().GetComponent<RectTransform>()) {
    // Anchored at the canvas's upper-left corner; pushed back inside the screen near its
    // right and bottom edges, so a slot at the edge still shows a whole menu.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    const float w = rt->sizeDelta.x, h = rt->sizeDelta.y;
    // The screen size is only a fallback; with a UI system and a parent, both the position and the
    // limits are converted to the parent's local units, so they stay comparable.
    Vec2 room{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (const UiSystem* ui = world().findSystem<UiSystem>(); ui && transform().parent()) {
      const GameObject& canvas = transform().parent()->gameObject();
      pos = ui->ScreenToLocal(canvas, pos);
      room = ui->LocalSize(canvas);
    }
    const float maxX = room.x - w, maxY = room.y - h;
    // With room 800 and width 300, x is limited to 500, so 650 becomes 500. The inner max keeps
    // the upper limit from going below 0 when the tooltip is larger than the room, as std::clamp
    // requires.
    rt->anchoredPosition = {std::clamp(pos.x, 0.0f, std::max(maxX, 0.0f)), std::clamp(pos.y, 0.0f, std::max(maxY, 0.0f))};
  }
  gameObject().SetActive(true);
}

void TooltipInstance::ShowTooltip(const ItemCollectorPtr& itemCol, Vec2 pos) {
  if (!itemCol || MouseLock::MouseLocked()) return;
  Place(itemCol, pos);
}

void TooltipInstance::ShowTooltip(const ItemCollectorPtr& itemCol, Vec2 pos, const std::string& type) {
  if (!itemCol) return;
  if (PanelsManager* m = panelsManager.get()) {
    // Switches the old page off at once, so its closing animation does not play beside the new
    // page.
    m->DisableAllPanels();
    m->OpenPanelByName(type);
  }
  Place(itemCol, pos);
}

Vec2 TooltipInstance::PointerPosition() {
  // A touch takes precedence over the mouse position.
  if (input::touchCount() > 0) return Gui::FromInputPosition(input::GetTouch(0).position);
  return Gui::FromInputPosition(input::mousePosition());
}

// Both parameters are taken by value, so they live in the coroutine's frame across the waits; the
// Ref is read again on each pass in case the tooltip was destroyed.
Routine TooltipInstance::OnHover(Ref<TooltipInstance> tooltip, ItemCollectorPtr itemCol) {
  for (;;) {
    TooltipInstance* t = tooltip.get();
    if (!t) co_return;
    if (!t->hover || MouseLock::MouseLocked()) {
      t->HideTooltip();
      co_return;
    }
    const Vec2 p = PointerPosition();
    t->ShowTooltip(itemCol, {p.x, p.y + kBelowPointer});
    co_await EndOfFrame();
  }
}

}  // namespace gorrim
