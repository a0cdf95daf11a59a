/*
 * Looks the note up once by name; if it or its renderer is missing, no material changes and
 * nothing retries.
 */
#include "game/scenario/turnElectry.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void turnElectry::OnCreate() {
  list = world().Find(scenario::kNoteObject);
  if (!list) return;
  if (Renderer* r = list->GetComponent<Renderer>()) r->SetMaterial(list2);
}

}  // namespace gorrim
