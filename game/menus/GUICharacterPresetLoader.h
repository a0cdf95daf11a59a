#pragma once
// The preset tiles of the lobby's character creation: one copy of `CharacterPresetTemplate`
// per row of `CharacterPresets`, side by side in `Canvas`, centred in `View` when they are
// narrower than it. A tile the pointer is over shows its description in `Description`.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/net/CharacterPreset.h"

namespace gorrim {

class RectTransform;
class Text;

class GUICharacterPresetLoader : public Component {
 public:
  static constexpr float kSpacing = 5.0f;

  Ref<RectTransform> CharacterPresetTemplate;
  Ref<RectTransform> Canvas;
  Ref<RectTransform> View;
  Ref<Text> Description;
  std::vector<CharacterPreset> CharacterPresets;

  void Draw();
  void ClearCanvas();

  void OnStart() override;
};

}  // namespace gorrim
