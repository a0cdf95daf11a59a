#pragma once
// The game's GUI skins, reached through the registry (Fendrel::styleManager()).
#include <vector>

#include "engine/core/Component.h"
#include "engine/gui/AssetRefs.h"

namespace gorrim {

class StyleManager : public Component {
 public:
  std::vector<GuiSkinRef> Skins;

  // Skin i of Skins; a negative index counts as 0; an index at or past the end (or a skin
  // that does not load) gives null.
  GuiSkin* GetSkin(int i) const;
};

}  // namespace gorrim
