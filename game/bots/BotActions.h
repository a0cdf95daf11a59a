#pragma once
// What the scripted player can do in a world, each through the same path a person's input
// takes where one exists: walking moves the player's character controller, using casts the
// player's own use ray, menu buttons are pressed, a key is thrown at its lock. Every action
// tolerates a missing player or target (it does nothing and reports false).
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace gorrim {

class GameObject;
class World;

class BotActions {
 public:
  static constexpr float kWalkSpeed = 3.0f;   // units per second
  static constexpr float kArrived = 0.35f;    // horizontal distance that counts as there

  // The live player object ("Character_Salary(Clone)"), or null.
  static GameObject* Player(World& world);
  // One frame's walk toward `target` (height ignored), facing the way it goes. True once
  // within kArrived of it.
  static bool WalkTo(World& world, const Vec3& target, float speed = kWalkSpeed);
  // Turns the player toward `point` and presses use: the player's use ray from its eye
  // toward the point. False without a player or when the point is out of the ray's reach.
  static bool UseAt(World& world, const Vec3& point);
  // Presses the menu button at `path` when it is active. False when it is missing or hidden.
  static bool Press(World& world, std::string_view path);
  // Throws the model of key `number` ("KeyModel<n>") onto the lock object `lockName` from
  // the player's side. Null when the lock or the model template is missing.
  static GameObject* ThrowKey(World& world, int number, std::string_view lockName);
  // The world position of the object at `path`, if there is one.
  static bool PositionOf(World& world, std::string_view path, Vec3& out);
};

}  // namespace gorrim
