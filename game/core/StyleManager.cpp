/*
 * Answers skin lookups by index, clamping negatives before the unsigned size comparison.
 */
#include "game/core/StyleManager.h"

namespace gorrim {

GuiSkin* StyleManager::GetSkin(int i) const {
  if (i < 0) i = 0;
  if (static_cast<size_t>(i) >= Skins.size()) return nullptr;
  return Skins[static_cast<size_t>(i)].get();
}

}  // namespace gorrim
