/*
 * Turns world positions into keyboard and mouse input, a frame's worth per call, so callers repeat
 * Aim or WalkTo every frame until it returns true. Aim measures the angle between the camera's
 * view and the point and asks for part of it as mouse motion. WalkTo steers through Aim, then
 * decides from the body's own yaw, distance and speed whether W stays down; it keeps the last
 * position and time between calls to work out that speed. Click gets its place from ScreenPoint,
 * so a hidden object receives no input.
 */
#include "game/bots/BotActions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/characters/FPSController.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

namespace {

constexpr float kTurnGain = 0.25f;      // of the remaining angle asked for per frame
constexpr float kMaxPixels = 80.0f;     // mouse motion per frame at most
constexpr float kWalkCone = 25.0f;      // degrees off the way ahead that still walk
constexpr float kCloseDistance = 1.5f;  // from here on the walk slows down
constexpr float kCloseSpeed = 1.2f;     // units per second

// Maps an angle into -180 up to 180 so that turns take the short way: wanted 170 minus current
// -170 is 340, which becomes -20. fmod keeps the sign of its dividend, hence the added 360.
float WrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}

// Yaw 0 looks along +z and 90 along +x, so x is the first argument of atan2.
float YawTo(const Vec3& from, const Vec3& to) { return glm::degrees(std::atan2(to.x - from.x, to.z - from.z)); }

Input& In(World& world) { return world.system<Input>(); }

}  // namespace

GameObject* BotActions::Player(World& world) { return world.Find(scenario::kPlayerObject); }

FPSController* BotActions::View(World& world) {
  GameObject* player = Player(world);
  return player ? player->GetComponent<FPSController>() : nullptr;
}

bool BotActions::Eye(World& world, Vec3& out) {
  FPSController* fps = View(world);
  Camera* cam = fps ? fps->FPSCamera.get() : nullptr;
  if (!cam) return false;
  out = cam->transform().position();
  return true;
}

// Aim divides by this result, so a zero, tiny or negative setting is replaced by 0.15. With
// neither a controller nor a "Mouse X" axis it gives 15 * 0.1 = 1.5.
float BotActions::DegreesPerPixel(World& world) {
  FPSController* fps = View(world);
  const InputMap& map = In(world).map();
  const int axis = map.FindAxis("Mouse X");
  const float perPixel = axis >= 0 ? map.axes()[static_cast<size_t>(axis)].sensitivity : 0.1f;
  const float d = (fps ? fps->sensitivityX * fps->sensitivityXMult : 15.0f) * perPixel;
  return d > 1e-4f ? d : 0.15f;
}

// Sends input only when the state changes, so calling it every frame yields one press, not a
// stream of them.
void BotActions::Hold(World& world, KeyCode key, bool down) {
  Input& in = In(world);
  if (in.GetKey(key) == down) return;
  if (down) in.PressKey(key);
  else in.ReleaseKey(key);
}

void BotActions::Tap(World& world, KeyCode key) { In(world).TapKey(key); }

bool BotActions::Aim(World& world, const Vec3& point, float tolerance, bool level) {
  FPSController* fps = View(world);
  Camera* cam = fps ? fps->FPSCamera.get() : nullptr;
  if (!cam) return false;
  const Vec3 eye = cam->transform().position();
  const Vec3 forward = cam->transform().forward();
  const float yawNow = glm::degrees(std::atan2(forward.x, forward.z));
  const float pitchNow = glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
  const Vec3 to = point - eye;
  const float flat = std::sqrt(to.x * to.x + to.z * to.z);
  const float yawErr = WrapDegrees(YawTo(eye, point) - yawNow);
  const float pitchWanted = level ? 0.0f : glm::degrees(std::atan2(to.y, std::max(flat, 1e-3f)));
  const float pitchErr = pitchWanted - pitchNow;
  const float perPixel = DegreesPerPixel(world);
  // At 0.15 degrees per pixel an error of 40 asks for about 67 pixels, while 90 would ask for 150
  // and is cut to 80, a turn of 12 degrees.
  auto pixels = [&](float err) { return std::clamp(err * kTurnGain / perPixel, -kMaxPixels, kMaxPixels); };
  const Vec2 move{pixels(yawErr), pixels(pitchErr)};
  if (std::fabs(move.x) + std::fabs(move.y) > 0.01f) In(world).MovePointerBy(move);
  // Both errors date from before this call's motion, so true describes the view as it was on
  // entry.
  return std::fabs(yawErr) <= tolerance && (level || std::fabs(pitchErr) <= tolerance);
}

bool BotActions::WalkTo(World& world, const Vec3& target, bool stop) {
  GameObject* player = Player(world);
  if (!player) return false;
  const Vec3 here = player->transform().position();
  const float distance = std::hypot(target.x - here.x, target.z - here.z);
  if (distance <= (stop ? kArrived : kPassed)) {
    if (stop) StandStill(world);
    return true;
  }
  Aim(world, Vec3(target.x, here.y, target.z), 180.0f, true);
  const float yawErr = WrapDegrees(YawTo(here, target) - player->transform().eulerAngles().y);
  // Close in slowly (W let go while faster than kCloseSpeed), so that a slow frame rate
  // cannot carry the body past the point again and again.
  static Vec3 lastHere{0.0f};
  static double lastTime = -1.0;
  const double now = world.clock().frameTime;
  // Speed reads as zero on the first call and when the clock has not advanced, which also avoids a
  // division by zero.
  const float speed = lastTime >= 0 && now > lastTime
                          ? std::hypot(here.x - lastHere.x, here.z - lastHere.z) / static_cast<float>(now - lastTime)
                          : 0.0f;
  lastHere = here, lastTime = now;
  // True means W may be held, not that the body is slow: 5 units away it holds at any speed.
  const bool slow = distance > kCloseDistance || speed < kCloseSpeed;
  Hold(world, KeyCode::W, std::fabs(yawErr) < kWalkCone && slow);
  return false;
}

void BotActions::StandStill(World& world) {
  for (KeyCode k : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D}) Hold(world, k, false);
}

bool BotActions::ScreenPoint(World& world, const GameObject& object, Vec2& out) {
  if (!object.activeInHierarchy()) return false;
  const Rect r = world.system<UiSystem>().ScreenRect(object);
  // The rectangle's y counts down from the top, the result up from the bottom: on a 720 high
  // screen a centre at 120 becomes 600.
  out = {r.x + r.width * 0.5f, static_cast<float>(Screen::height()) - (r.y + r.height * 0.5f)};
  return true;
}

bool BotActions::Click(World& world, std::string_view path) {
  GameObject* object = world.Find(path);
  return object && Click(world, *object);
}

bool BotActions::Click(World& world, const GameObject& object) {
  Vec2 at;
  if (!ScreenPoint(world, object, at)) return false;
  In(world).Click(at);
  return true;
}

}  // namespace gorrim
