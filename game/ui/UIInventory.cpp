/*
 * Draws the inventory list in immediate mode and ties its rows to the shared details card and
 * action menu. OnGui lays the rows out from a copy of the records, gathers the visible part of
 * each name with its record index, and hands both to RowTooltips once the scroll view is closed.
 * RowTooltips finds the row under the pointer; pressedRow_ and cardShown_ carry its state between
 * GUI events.
 */
#include "game/ui/UIInventory.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/characters/CharacterSystem.h"
#include "game/core/Fendrel.h"
#include "game/core/StyleManager.h"
#include "game/items/CharacterInventory.h"
#include "game/items/ItemData.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/TooltipDetails.h"
#include "game/ui/TooltipUsing.h"

namespace gorrim {

void UIInventory::OnCreate() {
  page_ = 0;
  inventory = gameObject().GetComponent<CharacterInventory>();
  // A skin set on the component wins; otherwise the style manager's first one is taken, and
  // without a manager or any skins the current GUI skin stays.
  if (Skin.empty())
    if (StyleManager* styles = Fendrel::styleManager().get())
      if (!styles->Skins.empty()) Skin = styles->Skins.front();
}

void UIInventory::OnGui() {
  size = {450, 350};
  if (GuiSkin* s = Skin.get()) gui::SetSkin(s);
  CharacterInventory* inv = inventory.get();
  if (net::isServer() || net::isClient()) {
    const CharacterSystem* c = inv ? inv->character.get() : nullptr;
    const NetworkView* view = c ? c->networkView() : nullptr;
    if (!view || !view->hasAuthority()) return;
  }
  // Closing forgets a press in progress, so a release after reopening cannot count as a click.
  if (!inv || !inv->Toggle) {
    pressedRow_ = -1;
    cardShown_ = false;
    return;
  }

  GuiStyle& label = gui::skin().label;
  label.alignment = TextAnchor::MiddleLeft;
  label.fontSize = 35;
  const float W = static_cast<float>(gui::ScreenWidth() / 2);
  const float H = static_cast<float>(gui::ScreenHeight() / 2);
  const float halfW = size.x / 2, halfH = size.y / 2;
  if (gui::Button(Rect(W - halfW - 10, H - halfH - 50, 100, 35), "Items")) page_ = 0;
  gui::Box(Rect(W - halfW - 10, H - halfH - 10, size.x + 20, size.y + 20), "");
  gui::BeginGroup(Rect(W - halfW, H - halfH, size.x, size.y));
  gui::skin().label.fontSize = 19;
  if (page_ == 0) {
    // Copied: the buttons below change the list.
    const std::vector<ItemCollectorPtr> records = inv->Items;
    // The scroll view needs its content height before any row is drawn, hence this separate count:
    // 12 listed records give 12 * 35 = 420 pixels in a 350-pixel view.
    int listed = 0;
    for (const ItemCollectorPtr& r : records)
      if (r && r->Index != -1 && r->Num > 0) ++listed;
    scrollPosition_ = gui::BeginScrollView(Rect(0, 0, size.x, size.y), scrollPosition_,
                                           Rect(0, 0, size.x - 20, static_cast<float>(listed) * kRowHeight));
    std::vector<Rect> names;
    std::vector<size_t> rows;
    const Rect view(W - halfW, H - halfH, size.x, size.y);
    for (size_t i = 0; i < records.size(); ++i) {
      const ItemCollectorPtr& record = records[i];
      const ItemData* item = record ? record->Item.get() : nullptr;
      if (!item || record->Index == -1 || record->Num <= 0) continue;
      const float y = static_cast<float>(i) * kRowHeight;
      gui::Label(Rect(20, y, 200, 30), fmt::format("{} <color=lime>x {}</color>", item->ItemName, record->Num));
      // The name's rectangle on the screen, cut to the list's view.
      const float top = std::max(view.y + y - scrollPosition_.y, view.y);
      const float bottom = std::min(view.y + y - scrollPosition_.y + 30, view.y + view.height);
      // With the list scrolled by 80, the row at y 70 keeps 20 of its 30 pixels, while the one at
      // y 35 ends above the view and gets height 0.
      names.push_back(Rect(view.x + 20, top, 200, std::max(bottom - top, 0.0f)));
      // Grows in step with names: names[k] belongs to records[rows[k]], and k falls behind i once
      // a record is skipped.
      rows.push_back(i);
      if (gui::Button(Rect(340, y, 50, 30), "Use")) inv->EquipItemByCollector(record);
      if (gui::Button(Rect(400, y, 30, 30), "X")) {
        world().log().Info(fmt::format("{}  {}", record->ToString(), item->ToString()));
        inv->DropItemByCollector(record, item->Quantity);
      }
    }
    gui::EndScrollView();
    RowTooltips(names, rows);
  }
  gui::EndGroup();
}

void UIInventory::RowTooltips(const std::vector<Rect>& names, const std::vector<size_t>& rows) {
  const GuiEvent& e = gui::event();
  const bool pointerEvent = e.type == GuiEventType::MouseDown || e.type == GuiEventType::MouseUp;
  if (!pointerEvent && e.type != GuiEventType::Repaint) return;
  // The rows are GUI (virtual) pixels; the retained UI and the tooltips are screen pixels.
  const Gui& g = gui::System();
  const Vec2 p = pointerEvent ? e.mousePosition : g.ScreenToGui(TooltipInstance::PointerPosition());
  // At a GUI scale of 2, a pointer at (100, 50) is at (200, 100) on the screen, and the tooltip
  // goes to (200, 118).
  const Vec2 onScreen = p * g.scale();
  const UiSystem* ui = world().findSystem<UiSystem>();
  const bool underControl = ui && ui->Raycast(onScreen);
  long hit = -1;
  if (!underControl)
    for (size_t k = 0; k < names.size(); ++k)
      if (names[k].Contains(p)) hit = static_cast<long>(k);
  CharacterInventory* inv = inventory.get();
  // The buttons drawn earlier in this pass may have shortened the live list, so the saved index is
  // checked again before use.
  const ItemCollectorPtr record = hit >= 0 && inv && rows[static_cast<size_t>(hit)] < inv->Items.size()
                                      ? inv->Items[rows[static_cast<size_t>(hit)]]
                                      : nullptr;
  const Vec2 below{onScreen.x, onScreen.y + TooltipInstance::kBelowPointer};
  if (e.type == GuiEventType::MouseDown) {
    pressedRow_ = hit;
  } else if (e.type == GuiEventType::MouseUp) {
    if (hit >= 0 && hit == pressedRow_ && record) {
      if (TooltipUsing* menu = TooltipUsing::Instance()) menu->ShowTooltip(record, below);
      if (TooltipDetails* card = TooltipDetails::Instance()) card->HideTooltip();
      cardShown_ = false;
    }
    pressedRow_ = -1;
  } else {
    TooltipDetails* card = TooltipDetails::Instance();
    const TooltipUsing* menu = TooltipUsing::Instance();
    if (!card) return;
    // Runs on every repaint, which keeps the card below a moving pointer; an open menu suppresses
    // it.
    if (record && !(menu && menu->shown())) {
      card->ShowTooltip(record, below);
      cardShown_ = card->shown();
    } else if (cardShown_) {
      // Only a card that this list showed is hidden, since the inventory slots use the same card.
      card->HideTooltip();
      cardShown_ = false;
    }
  }
}

}  // namespace gorrim
