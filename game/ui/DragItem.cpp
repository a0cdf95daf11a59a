/*
 * Feeds the base class the two images of the floating icon, both read from the slot when asked
 * for, and stops a drag from an empty slot before the base class sees it.
 */
#include "game/ui/DragItem.h"

#include "engine/ui/Image.h"
#include "game/items/ItemData.h"
#include "game/ui/GUIItemCollector.h"

namespace gorrim {

void DragItem::OnCreate() {
  if (!GUIItem) GUIItem = gameObject().GetComponent<GUIItemCollector>();
  GUIItemCollector* slot = GUIItem.get();
  if (slot && slot->Item) GUIItemCollector::ShowPicture(slot->Icon.get(), slot->Item->Item.get());
}

void DragItem::OnBeginDrag(PointerEventData& data) {
  const GUIItemCollector* slot = GUIItem.get();
  // Only a slot known to be empty blocks the drag; without a slot component the base class still
  // starts it.
  if (slot && !slot->Item) return;
  DragIconSource::OnBeginDrag(data);
}

const Image* DragItem::SourceImage() const { return gameObject().GetComponent<Image>(); }

}  // namespace gorrim

namespace gorrim {

const Image* DragItem::ItemPicture() const {
  const GUIItemCollector* slot = GUIItem.get();
  return slot ? slot->Icon.get() : nullptr;
}

}  // namespace gorrim
