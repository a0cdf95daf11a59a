/*
 * Does all its work once, on creation, and then queues its own object for removal, so bringing the
 * object into a scene is what triggers the hand-over.
 */
#include "game/scenario/SleepUp.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void SleepUp::OnCreate() {
  player = world().Find(scenario::kPlayerObject);
  if (player) world().Destroy(player.get());
  if (GameObject* picture = world().Find(scenario::kPictureClose)) {
    Picture = picture->GetComponent<Collider>();
    if (Picture) Picture->SetEnabled(true);
  }
  world().Destroy(&gameObject());
}

}  // namespace gorrim
