/*
 * Each frame recomputes the damage multiplier of the marker cached at creation from one name
 * lookup; derived boards change only the name by overriding a single method.
 */
#include "game/scenario/WoodFind.h"

#include "engine/core/World.h"
#include "game/characters/HitMark.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

std::string_view WoodFind::ResistedTool() const { return scenario::kShovelModel; }

void WoodFind::OnCreate() { hitmark = gameObject().GetComponent<HitMark>(); }

void WoodFind::OnUpdate() {
  if (hitmark) hitmark->DamageMult = world().Find(ResistedTool()) ? 0.0f : 1.0f;
}

}  // namespace gorrim
