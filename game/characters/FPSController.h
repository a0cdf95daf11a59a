#pragma once
// The first-person controller of a character: look input turns the body (yaw) and the view
// node (pitch), with smoothing, limits, zoom (look sensitivity scales with the zoomed field
// of view), recoil kick and sprint boost decay; walking input goes to the character with a
// quadratic response (half deflection walks at a quarter of the speed), relative to where
// the view faces. Looking runs only for the local player's character while MouseLock holds.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class Camera;
class CharacterMotor;
class CharacterSystem;
class GameObject;

class FPSController : public Component {
 public:
  Ref<CharacterSystem> character;
  Ref<CharacterMotor> motor;
  Vec3 inputDirection{0.0f};    // last walking input
  Vec2 mouseDirection{0.0f};    // look input of this frame
  Ref<GameObject> FPSViewPart;  // the pitching view node
  Ref<Camera> FPSCamera;
  float sensitivityXMult = 1.0f, sensitivityYMult = 1.0f;
  float sensitivityX = 15.0f, sensitivityY = 15.0f;
  float minimumX = -360.0f, maximumX = 360.0f;
  float minimumY = -60.0f, maximumY = 60.0f;
  float delayMouse = 0.5f;  // share of the way to the look target each frame
  float rotationX = 0, rotationY = 0;
  float rotationXtemp = 0, rotationYtemp = 0;
  Quat originalRotation{1, 0, 0, 0};
  Vec2 kickPower{0.0f};  // recoil: x yaw, y pitch
  float fovTemp = 40.0f;
  float fovTarget = 40.0f;
  bool zooming = false;
  float climbDirection = 0;

  // Walking input in the body's frame (x sideways, z forward), stick-sized (length 1 full).
  void Move(Vec3 direction);
  // A jump request. The touch controls ask with a press seen for one frame only, while the
  // motor moves in the fixed steps, which a short frame can go without: the request is kept
  // until the motor's next step has seen it, so that no tap of the Jump button is lost.
  void Jump(bool jump);
  void Aim(Vec2 direction);
  // Toggles the zoom, aiming for `fov` while it is on.
  void Zoom(float fov);
  void Kick(Vec2 power);
  void Stun(float value);
  void Boost(float mult);
  void Climb(float speed);
  void HideGun(bool visible);
  // Wraps once into (-360, 360) and clamps to [min, max].
  static float ClampAngle(float angle, float min, float max);

  void OnStart() override;
  void OnUpdate() override;

 private:
  uint64_t jumpAskedAtStep_ = 0;  // the motor's step count when the last jump was asked for
};

}  // namespace gorrim
