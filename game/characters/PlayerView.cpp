#include "game/characters/PlayerView.h"

#include "engine/core/GameObject.h"
#include "game/characters/FPSCamera.h"

namespace gorrim {

void PlayerView::OnCreate() {
  if (!FPScamera) FPScamera = gameObject().GetComponentInChildren<FPSCamera>();
}

}  // namespace gorrim
