/*
 * The marker's colour starts a copy, and the busy flag holds off the next one until the delayed
 * Update2 runs.
 */
#include "game/scenario/ActiveMusic.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void ActiveMusic::OnCreate() { Marker = gameObject().GetComponent<Renderer>(); }

void ActiveMusic::OnUpdate() {
  if (i || !Marker || !ob || Marker->material().color != Active) return;
  pros = &world().Instantiate(*ob, transform().position(), math::kIdentity);
  world().log().Info(scenario::kMusicLine);
  i = true;
  Invoke(kUpdate2, Repeat);
}

void ActiveMusic::Update2() {
  // Cleared even if the copy is already gone, so spawning can resume.
  i = false;
  if (pros) world().Destroy(pros.get());
}

}  // namespace gorrim
