/*
 * Shifts the player by a random offset on entry, through a reference found at creation or taken
 * from the entering object.
 */
#include "game/scenario/BlackCube.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void BlackCube::OnCreate() { characterSalary = world().Find(scenario::kPlayerObject); }

void BlackCube::OnTriggerEnter(Collider& other) {
  if (other.gameObject().name != scenario::kPlayerObject) return;
  // The player is usually spawned after the scene's objects were created.
  if (!characterSalary) characterSalary = &other.gameObject();
  Random& rng = world().random();
  // Separate declarators fix the draw order as x, y, z; constructor arguments would leave it
  // unspecified.
  float x = rng.Range(-kReach, kReach), y = rng.Range(-kReach, kReach), z = rng.Range(-kReach, kReach);
  Transform& t = characterSalary->transform();
  // Relative to the current position: from (5, 0, 5), draws of 3, -2 and 10 give (8, -2, 15).
  t.SetPosition(t.position() + Vec3(x, y, z));
}

}  // namespace gorrim
