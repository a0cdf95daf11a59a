/*
 * Deactivates the referenced object once at creation; an empty reference is skipped.
 */
#include "game/scenario/offer.h"

#include "engine/core/GameObject.h"

namespace gorrim {

void offer::OnCreate() {
  if (ObjectOff) ObjectOff->SetActive(false);
}

}  // namespace gorrim
