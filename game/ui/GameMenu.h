#pragma once
// The in-game pause menu drawn in the GUI pass: the escape key shows and hides it (showing
// frees the cursor, hiding captures it), with "Resume" and "Disconnect" buttons.
#include "engine/core/Component.h"
#include "engine/gui/AssetRefs.h"

namespace gorrim {

class GameMenu : public Component {
 public:
  GuiSkinRef skin;
  TextureRef BG;        // drawn full screen behind the menu; optional
  bool Toggle = false;  // the menu is shown

  void OnUpdate() override;
  void OnGui() override;
};

// The retained-UI counterpart: its buttons only switch the cursor lock; anything else the
// buttons do is bound on them in the scene.
class GameMenuCanvas : public Component {
 public:
  void Resume();
  void Disconnect();
};

}  // namespace gorrim
