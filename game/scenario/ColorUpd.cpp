/*
 * Compares its renderer's colour with vet each frame until they match, then plays the clip and
 * latches.
 */
#include "game/scenario/ColorUpd.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void ColorUpd::OnCreate() { rend = gameObject().GetComponent<Renderer>(); }

void ColorUpd::OnUpdate() {
  if (block) return;
  world().log().Debug(scenario::kColorWaitLine);
  if (!rend || rend->material().color != vet) return;
  world().log().Info(scenario::kColorFiredLine);
  world().system<Audio>().PlayClipAtPoint(AudioS, transform().position());
  // While this is set, updates return before logging or comparing, whatever the colour does next.
  block = true;
}

}  // namespace gorrim
