#pragma once
// Drag source on a shortcut slot: the floating icon (DragIconSource) copies the image on the
// slot's child named "Icon" (none: a plain icon).
#include "game/ui/DragIconSource.h"

namespace gorrim {

class DragShortcut : public DragIconSource {
 protected:
  const Image* SourceImage() const override;
};

}  // namespace gorrim
