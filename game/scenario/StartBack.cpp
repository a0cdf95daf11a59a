/*
 * Enables the image component when its object is created, and does nothing if there is none.
 */
#include "game/scenario/StartBack.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace gorrim {

void StartBack::OnCreate() {
  if (Image* image = gameObject().GetComponent<Image>()) image->SetEnabled(true);
}

}  // namespace gorrim
