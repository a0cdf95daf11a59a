/*
 * Toggles a drawer between two states, with `sec` growing each frame and returning to zero on each
 * toggle.
 */
#include "game/items/OpenDraw.h"

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace gorrim {

void OpenDraw::OnStart() {
  if (!anim) anim = gameObject().GetComponent<Animator>();
  col = gameObject().GetComponent<Collider>();
  // Decided once: a Drawer assigned after start is not switched while this is true.
  Drawernone = !Drawer;
}

void OpenDraw::OnUpdate() { sec += world().deltaTime(); }

void OpenDraw::Pickup(CharacterSystem* /*character*/) {
  // `sec` starts at 0, so the first use waits too: with maxsec 1.5, a use at exactly 1.5 s is
  // ignored.
  if (sec > maxsec) Pick();
}

void OpenDraw::Pick() {
  Animator* animator = anim.get();
  Collider* blocker = Drawernone ? nullptr : Drawer.get();
  if (isOpen == 1) {
    if (animator) animator->Play(Close);
    isOpen = 0;
    if (blocker) blocker->SetEnabled(true);
  } else {
    if (animator) animator->Play(Open);
    isOpen = 1;
    if (blocker) blocker->SetEnabled(false);
  }
  sec = 0;
  if (SoundPickup) world().system<Audio>().PlayClipAtPoint(SoundPickup, transform().position());
}

}  // namespace gorrim
