/*
 * Copies the touch-in-use state to the active flag of each direct child, calling SetActive only
 * where the two differ.
 */
#include "engine/ui/TouchOnly.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace gorrim {

void TouchOnly::Apply() {
  const bool show = input::touchInUse();
  Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i)->gameObject();
    if (child.activeSelf() != show) child.SetActive(show);
  }
}

}  // namespace gorrim
