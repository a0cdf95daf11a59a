#pragma once
// What both input controllers look up on the character they drive.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/characters/CharacterGear.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/FPSController.h"

namespace gorrim::input_support {

// The controller's character when it is the local player's, else null.
inline CharacterSystem* LocalCharacter(FPSController* fps) {
  CharacterSystem* c = fps ? fps->character.get() : nullptr;
  return c && c->IsMine ? c : nullptr;
}

// The ray start and direction of the first-person camera, when there is one.
inline bool CameraRay(FPSController& fps, Vec3& origin, Vec3& direction) {
  Camera* cam = fps.FPSCamera.get();
  if (!cam) return false;
  origin = cam->transform().position();
  direction = cam->transform().forward();
  return true;
}

}  // namespace gorrim::input_support
