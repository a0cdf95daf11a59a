/*
 * Brings a slot's icon, count and name in line with its record, on fixed steps or when Refresh is
 * called directly.
 */
#include "game/ui/GUIItemCollector.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/ItemData.h"

namespace gorrim {

void GUIItemCollector::ShowPicture(Image* image, const ItemData* item) {
  if (image && item) image->texture = TextureRef(item->ImageSprite);
}

void GUIItemCollector::OnFixedUpdate() {
  if (UpdateEnabled != static_cast<bool>(Num)) Refresh();
}

void GUIItemCollector::Refresh() {
  Image* icon = Icon.get();
  Text* num = Num.get();
  Text* name = Name.get();
  const ItemData* item = Item ? Item->Item.get() : nullptr;
  // A record is shown only when there is a count text; without one the icon and name are hidden
  // below.
  if (Item && num) {
    if (icon) icon->SetEnabled(true);
    num->SetEnabled(true);
    num->text = std::to_string(Item->Num);
    ShowPicture(icon, item);
    if (name) {
      name->SetEnabled(item != nullptr);
      name->text = item ? item->ItemName : std::string();
    }
    // A count of 0 goes on to the hiding code, which undoes the enabling above.
    if (Item->Num > 0) return;
  }
  if (icon) icon->SetEnabled(false);
  if (num) num->SetEnabled(false);
  if (name) name->SetEnabled(false);
}

}  // namespace gorrim
