#include "game/ui/UIInventory.h"

#include <fmt/format.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/characters/CharacterSystem.h"
#include "game/core/Fendrel.h"
#include "game/items/CharacterInventory.h"
#include "game/items/ItemData.h"
#include "game/ui/StyleManager.h"

namespace gorrim {

void UIInventory::OnCreate() {
  page_ = 0;
  inventory = gameObject().GetComponent<CharacterInventory>();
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
    if (!view || !view->isMine()) return;
  }
  if (!inv || !inv->Toggle) return;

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
    int listed = 0;
    for (const ItemCollectorPtr& r : records)
      if (r && r->Index != -1 && r->Num > 0) ++listed;
    scrollPosition_ = gui::BeginScrollView(Rect(0, 0, size.x, size.y), scrollPosition_,
                                           Rect(0, 0, size.x - 20, static_cast<float>(listed) * kRowHeight));
    for (size_t i = 0; i < records.size(); ++i) {
      const ItemCollectorPtr& record = records[i];
      const ItemData* item = record ? record->Item.get() : nullptr;
      if (!item || record->Index == -1 || record->Num <= 0) continue;
      const float y = static_cast<float>(i) * kRowHeight;
      gui::Label(Rect(20, y, 200, 30), fmt::format("{} <color=lime>x {}</color>", item->ItemName, record->Num));
      if (gui::Button(Rect(340, y, 50, 30), "Use")) inv->EquipItemByCollector(record);
      if (gui::Button(Rect(400, y, 30, 30), "X")) {
        world().log().Info(fmt::format("{}  {}", record->ToString(), item->ToString()));
        inv->DropItemByCollector(record, item->Quantity);
      }
    }
    gui::EndScrollView();
  }
  gui::EndGroup();
}

}  // namespace gorrim
