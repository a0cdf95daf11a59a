/*
 * Each update compares the object of the character being played with its own. On a match, and with
 * a camera present, it claims the render system's view; otherwise it gives the view up. The body's
 * renderers follow the same match, and disabling the component also gives up the view.
 */
#include "game/characters/PlayerView.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/FPSCamera.h"
#include "game/core/Fendrel.h"
#include "game/core/LocalPlayer.h"

namespace gorrim {

void PlayerView::OnCreate() {
  if (!FPScamera) FPScamera = gameObject().GetComponentInChildren<FPSCamera>();
}

void PlayerView::OnUpdate() {
  Camera* camera = FPScamera ? FPScamera->MainCamera.get() : nullptr;
  const LocalPlayer* pm = Fendrel::playerManager().As<LocalPlayer>();
  const CharacterSystem* played = pm ? pm->playingCharacter.get() : nullptr;
  const bool playing = played && &played->gameObject() == &gameObject();
  RenderSystem& rs = world().system<RenderSystem>();
  if (playing && camera) {
    if (rs.viewCamera() != camera) rs.SetViewCamera(camera);
  } else {
    ReleaseView();
  }
  ShowModel(!playing);
}

void PlayerView::ShowModel(bool shown) {
  GameObject* model = Model.get();
  // The initial -1 equals neither 0 nor 1, so the first call with a model sets the renderers;
  // later calls act only on a change.
  if (!model || modelShown_ == static_cast<int>(shown)) return;
  modelShown_ = shown;
  for (Renderer* r : model->GetComponentsInChildren<Renderer>()) r->SetEnabled(shown);
}

void PlayerView::OnDisable() { ReleaseView(); }

void PlayerView::ReleaseView() {
  auto* rs = world().findSystem<RenderSystem>();
  Camera* camera = FPScamera ? FPScamera->MainCamera.get() : nullptr;
  // Other bodies run this every frame too, so clearing the view without this comparison would
  // blank the played character's camera.
  if (rs && camera && rs->viewCamera() == camera) rs->SetViewCamera(nullptr);
}

}  // namespace gorrim
