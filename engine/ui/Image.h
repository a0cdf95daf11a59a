#pragma once
// A texture (or, without one, a flat colour) stretched over the object's rectangle.
// fillAmount < 1 shows only that fraction of the width, from the left (bars).
#include "engine/gui/AssetRefs.h"
#include "engine/ui/Graphic.h"

namespace gorrim {

class Image : public Graphic {
 public:
  TextureRef texture;
  float fillAmount = 1.0f;  // 0..1

  void Draw(const Rect& screen, const UiDrawContext& ctx) const override;
};

}  // namespace gorrim
