#include "game/bots/BotActions.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Button.h"
#include "game/characters/FPSRayActive.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

namespace {
constexpr float kUseReach = 2.8f;       // a little inside the use ray's 3 units
constexpr float kEyeHeight = 0.7f;      // the first-person camera above the player's origin
constexpr float kThrowHeight = 0.45f;   // above the lock plate's centre
constexpr float kThrowOut = 0.3f;       // out of the wall, toward the player
}  // namespace

GameObject* BotActions::Player(World& world) { return world.Find(scenario::kPlayerObject); }

bool BotActions::WalkTo(World& world, const Vec3& target, float speed) {
  GameObject* player = Player(world);
  if (!player) return false;
  Vec3 here = player->transform().position();
  Vec3 flat{target.x - here.x, 0.0f, target.z - here.z};
  const float distance = glm::length(flat);
  if (distance <= kArrived) return true;
  const Vec3 dir = flat / distance;
  player->transform().SetRotation(math::LookRotation(dir));
  const float step = std::min(distance, speed * world.deltaTime());
  if (auto* controller = player->GetComponent<CharacterController>())
    controller->Move(dir * step + Vec3(0.0f, -0.05f, 0.0f));
  else
    player->transform().SetPosition(here + dir * step);
  return false;
}

bool BotActions::UseAt(World& world, const Vec3& point) {
  GameObject* player = Player(world);
  if (!player) return false;
  auto* ray = player->GetComponent<FPSRayActive>();
  if (!ray) return false;
  const Vec3 eye = player->transform().position() + Vec3(0.0f, kEyeHeight, 0.0f);
  const Vec3 toward = point - eye;
  const float distance = glm::length(toward);
  if (distance > kUseReach || distance < 1e-4f) return false;
  Vec3 flat{toward.x, 0.0f, toward.z};
  if (glm::length(flat) > 1e-4f) player->transform().SetRotation(math::LookRotation(glm::normalize(flat)));
  ray->ActiveRay(eye, toward / distance);
  return true;
}

bool BotActions::Press(World& world, std::string_view path) {
  GameObject* object = world.Find(path);
  if (!object || !object->activeInHierarchy()) return false;
  auto* button = object->GetComponent<Button>();
  if (!button) return false;
  button->Press();
  return true;
}

GameObject* BotActions::ThrowKey(World& world, int number, std::string_view lockName) {
  GameObject* lock = world.Find(lockName);
  if (!lock) return nullptr;
  const Vec3 at = lock->transform().position();
  Vec3 out = lock->transform().forward();
  if (GameObject* player = Player(world))
    if (glm::dot(player->transform().position() - at, out) < 0) out = -out;
  const Vec3 from = at + Vec3(0.0f, kThrowHeight, 0.0f) + out * kThrowOut;
  return world.Instantiate("KeyModel" + std::to_string(number), from);
}

bool BotActions::PositionOf(World& world, std::string_view path, Vec3& out) {
  GameObject* object = world.Find(path);
  if (!object) return false;
  out = object->transform().position();
  return true;
}

}  // namespace gorrim
