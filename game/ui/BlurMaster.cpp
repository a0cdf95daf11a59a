/*
 * Derives one open flag per frame from two name lookups and drives the blur and the frame-rate
 * container in opposite directions.
 */
#include "game/ui/BlurMaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/BackgroundBlur.h"

namespace gorrim {

void BlurMaster::OnUpdate() {
  if (!Camera) Camera = world().FindObjectOfType<BackgroundBlur>();
  if (inventory) return;
  BackgroundBlur* blur = Camera.get();
  // Without a blur source the frame-rate display keeps its state too.
  if (!blur) return;
  const bool open = world().Find("Inventory") || world().Find("Settings");
  blur->SetEnabled(open);
  if (GameObject* f = fps.get()) f->SetActive(!open);
}

}  // namespace gorrim
