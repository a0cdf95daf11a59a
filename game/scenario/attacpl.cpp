/*
 * Resets the saved record using ids read from the touched character, and only then destroys that
 * character's object.
 */
#include "game/scenario/attacpl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Network.h"
#include "engine/physics/Collider.h"
#include "game/characters/CharacterSystem.h"
#include "game/core/Fendrel.h"
#include "game/save/PlayerSave.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void attacpl::OnTriggerEnter(Collider& other) {
  GameObject& touched = other.gameObject();
  // An object already queued for removal is skipped, so one catch does not reset the save twice.
  if (touched.name != scenario::kPlayerObject || touched.destroyPending()) return;
  const Network* net = world().findSystem<Network>();
  PlayerSave* save = Fendrel::playerSave().get();
  // A network client leaves the save alone; a game without a network system counts as
  // authoritative.
  if (save && !(net && net->isClient()))
    if (const auto* caught = touched.GetComponent<CharacterSystem>())
      save->DeleteSave(caught->UserID, caught->CharacterKey, caught->UserName);
  world().Destroy(&touched);
}

}  // namespace gorrim
