#pragma once
// One level tile: shows its level's picture, name and detail; a click picks the level in the
// lobby (MainMenuManager.LevelSelected) and goes back to the page the tiles were opened from
// (a level the build does not hold is refused there, and the tiles stay).
#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"
#include "game/menus/LevelPreset.h"

namespace gorrim {

class Image;
class Text;

class GUILevelPresetSelector : public UiBehaviour {
 public:
  LevelPreset Level;  // unset: an empty SceneName
  Ref<Image> Icon;
  Ref<Text> Name;
  Ref<Text> Detail;

  void Select();

  uint32_t HandledEvents() const override { return kUiClick; }
  void OnPointerClick(PointerEventData&) override { Select(); }
  void OnStart() override;
};

}  // namespace gorrim
