#pragma once
// What the scripted player can do, all of it as input a person could give: keys held and
// tapped, mouse motion that turns the view, and pointer presses, moves and releases at the
// screen positions where the UI draws its buttons and slots. It reads the world only to
// decide the next input (where the player stands and looks, where a thing or a button is)
// and to check checkpoints; it never moves a body, presses a button object or calls an item.
// Every action tolerates a missing player or target (it gives no input and reports false).
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace gorrim {

class FPSController;
class GameObject;
class World;

class BotActions {
 public:
  static constexpr float kArrived = 0.4f;  // horizontal distance that counts as there
  static constexpr float kPassed = 0.7f;   // the same for a point on the way
  static constexpr float kReach = 2.6f;    // a little inside the use ray's 3 units

  // The live player object ("Character_Salary(Clone)"), or null.
  static GameObject* Player(World& world);
  // The playing body's first-person controller and camera position (its eye).
  static FPSController* View(World& world);
  static bool Eye(World& world, Vec3& out);
  // Degrees the view turns per pixel of mouse motion (the game's look settings).
  static float DegreesPerPixel(World& world);

  // Keys: held until released; a tap is down one frame and up the next.
  static void Hold(World& world, KeyCode key, bool down);
  static void Tap(World& world, KeyCode key);

  // Mouse motion turning the view toward `point`: true once the crosshair is within
  // `tolerance` degrees of it (yaw and pitch). `level` keeps the view level (walking).
  static bool Aim(World& world, const Vec3& point, float tolerance = 2.0f, bool level = false);
  // One frame of walking toward `target` (height ignored): turns with the mouse and holds W
  // while facing it, slowing down close to it. True once within kArrived, W let go there;
  // without `stop` (a point on the way) once within kPassed, W still held.
  static bool WalkTo(World& world, const Vec3& target, bool stop = true);
  // Lets go of the movement keys.
  static void StandStill(World& world);

  // The screen point (input pixels, origin lower left) at the centre of where the UI draws
  // `object`; false when it is hidden.
  static bool ScreenPoint(World& world, const GameObject& object, Vec2& out);
  // A click (press and release) on the UI object at `path` where it is drawn; false when it
  // is missing or hidden.
  static bool Click(World& world, std::string_view path);
  static bool Click(World& world, const GameObject& object);
};

}  // namespace gorrim
