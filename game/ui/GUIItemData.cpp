/*
 * Keeps an item's picture and name on screen by writing them again every frame, so a changed Item
 * appears at the next update.
 */
#include "game/ui/GUIItemData.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/ItemData.h"
#include "game/ui/GUIItemCollector.h"

namespace gorrim {

void GUIItemData::OnCreate() {
  if (Image* icon = Icon.get()) icon->SetEnabled(false);
  if (Text* name = Name.get()) name->SetEnabled(false);
  if (Text* num = Num.get()) num->SetEnabled(false);
}

void GUIItemData::ShowItem() {
  const ItemData* item = Item.get();
  if (Image* icon = Icon.get()) {
    icon->SetEnabled(true);
    GUIItemCollector::ShowPicture(icon, item);
  }
  if (Text* name = Name.get()) {
    name->SetEnabled(true);
    name->text = item->ItemName;
  }
}

void GUIItemData::OnUpdate() {
  // ShowItem reads the item's name without a null check, so this test has to come first.
  if (!Item) return;
  ShowItem();
  if (Text* num = Num.get()) num->SetEnabled(true);
}

}  // namespace gorrim
