/*
 * Takes the camera from its own object at creation unless one is already assigned.
 */
#include "game/characters/FPSCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace gorrim {

void FPSCamera::OnCreate() {
  if (!MainCamera) MainCamera = gameObject().GetComponent<Camera>();
}

}  // namespace gorrim
