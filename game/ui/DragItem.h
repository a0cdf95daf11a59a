#pragma once
// Drag source on an inventory slot: the slot is picked up as a floating icon (DragIconSource)
// that copies the slot's own image, with the item's picture (the slot's Icon) over it. When created it takes the slot on its own
// object (unless GUIItem is set) and, when that slot already shows a record, puts the item's picture on the slot's icon.
#include "engine/core/Ref.h"
#include "game/ui/DragIconSource.h"

namespace gorrim {

class GUIItemCollector;

class DragItem : public DragIconSource {
 public:
  Ref<GUIItemCollector> GUIItem;

  void OnCreate() override;
  // An empty slot has nothing to lift: no icon follows the pointer.
  void OnBeginDrag(PointerEventData& data) override;

 protected:
  const Image* SourceImage() const override;
  const Image* ItemPicture() const override;
};

}  // namespace gorrim
