/*
 * Searches the slot's direct children only; the first one named "Icon" decides, and no later one
 * is tried.
 */
#include "game/ui/DragShortcut.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace gorrim {

const Image* DragShortcut::SourceImage() const {
  for (Transform* child : transform().children())
    if (child->gameObject().name == "Icon") return child->gameObject().GetComponent<Image>();
  return nullptr;
}

}  // namespace gorrim
