#pragma once
// Drop target exchanging shortcuts: dropping a slot here, with a playing character, swaps
// the shortcut indexes of this slot's record and the dragged slot's record (SwarpShortcut on
// the character's inventory).
#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"

namespace gorrim {

class GUIItemCollector;

class DropSwapShortcut : public UiBehaviour {
 public:
  // The slot being dragged in a drop event, or null.
  static GUIItemCollector* GetDropSprite(const PointerEventData& data);

  uint32_t HandledEvents() const override { return kUiDrop; }
  void OnDrop(PointerEventData& data) override;
  void OnCreate() override;

 private:
  Ref<GUIItemCollector> guiItem;
};

}  // namespace gorrim
