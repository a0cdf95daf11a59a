#pragma once
// Overhead camera, moved in the late update. Free mode: the arrow/WASD axes move it over
// the ground at `speed` (2.5 times that while left Shift is held) and its height eases
// toward `height`. Follow mode (Space toggles): it eases to `height` above the target,
// stays `distance` behind it along -Z and looks at it. The mouse wheel changes `height`
// within 5..45.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class followCam : public Component {
 public:
  static constexpr float kMinHeight = 5;
  static constexpr float kMaxHeight = 45;

  bool followTarget = false;
  Ref<GameObject> target;
  float distance = 10;
  float height = 5;
  float heightDamping = 2;
  float rotationDamping = 3;  // kept for content; the heading is set by looking at the target
  float speed = 1;
  Vec3 movement{0.0f};  // free-mode ground position

  void OnStart() override;
  void OnLateUpdate() override;

 private:
  float tempSpeed = 1;
};

}  // namespace gorrim
