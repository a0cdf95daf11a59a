#include "game/ui/FadeComponent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "game/ui/SceneFade.h"

namespace gorrim {

void FadeComponent::OnCreate() {
  // One fade per world: the one kept from an earlier scene stays, a second copy (the landing
  // scene loaded again) goes.
  for (FadeComponent* other : world().FindObjectsOfType<FadeComponent>())
    if (other != this) {
      world().Destroy(&gameObject());
      return;
    }
  alphaTarget_ = Alpha;
  SceneFade::Watch(world());
}

void FadeComponent::Fade(float start, float end, float delay) {
  Alpha = start;
  alphaTarget_ = end;
  Delay = delay;
}

void FadeComponent::OnUpdate() {
  if (SceneFade::Loading(world())) {
    Fade(1, 0, SceneFade::kFadeOutRate);
    return;
  }
  const float t = std::clamp(Delay * world().deltaTime(), 0.0f, 1.0f);
  Alpha += (alphaTarget_ - Alpha) * t;
}

void FadeComponent::ShowLoader(bool loading) {
  if (GameObject* l = loader.get(); l && l->activeSelf() != loading) l->SetActive(loading);
}

// Before the canvases draw, so a load asked for in this frame's steps shows the indicator in
// this frame's picture; the GUI pass follows loads asked for by immediate-mode buttons.
void FadeComponent::OnLateUpdate() { ShowLoader(SceneFade::Loading(world())); }

void FadeComponent::OnGui() {
  const bool loading = SceneFade::Loading(world());
  ShowLoader(loading);
  const Texture* bg = BG.get();
  if (!bg) return;
  // The frame that asks for a load draws before the fade's next step: it is opaque already.
  const float alpha = loading ? 1.0f : Alpha;
  Gui& g = gui::System();
  g.depth = kDepth;
  if (alpha > 0.01f) {
    const Rect screen(0, 0, static_cast<float>(gui::ScreenWidth()), static_cast<float>(gui::ScreenHeight()));
    g.color = Color(1, 1, 1, alpha);
    g.DrawTexture(screen, bg);
    if (loading) g.DrawTexture(screen, LoadingBG.get());
    g.color = Color::White();
  }
  g.depth = 0;
}

}  // namespace gorrim
