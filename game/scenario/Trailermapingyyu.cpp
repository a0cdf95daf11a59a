/*
 * Takes the player to the ending. A plain change keeps objects that survive scene loads, so the
 * session controller's object is deactivated before the request; without a controller the change
 * still goes ahead.
 */
#include "game/scenario/Trailermapingyyu.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/net/GameManager.h"
#include "game/scenario/ScenarioNames.h"
#include "game/scenario/SceneChange.h"

namespace gorrim {

void Trailermapingyyu::OnTriggerEnter(Collider& other) {
  if (other.gameObject().name != scenario::kPlayerObject) return;
  if (GameManager* session = world().FindObjectOfType<GameManager>()) session->gameObject().SetActive(false);
  SceneChange::Plain(world(), scenario::kEndScene);
}

}  // namespace gorrim
