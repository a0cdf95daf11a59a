#pragma once
// One preset tile: its picture and name. A click starts creating a character of this preset
// (the lobby's "NewCharacter" page); the pointer over it shows its description.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"

namespace gorrim {

class Image;
class Text;

class GUICharacterPreset : public UiBehaviour {
 public:
  Ref<Image> GUIImage;
  Ref<Text> Name;
  std::string Description;
  int Index = 0;

  void Select();
  void Hover();

  uint32_t HandledEvents() const override { return kUiEnter | kUiClick; }
  void OnPointerEnter(PointerEventData&) override { Hover(); }
  void OnPointerClick(PointerEventData&) override { Select(); }
};

}  // namespace gorrim
