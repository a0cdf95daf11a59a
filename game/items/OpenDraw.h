#pragma once
// A drawer or cupboard door. A use ("Pickup") toggles it once more than `maxsec` seconds
// have passed since the last toggle: the `Open` or `Close` animation state plays, the
// optional `Drawer` collider that blocks the inside is disabled while open and enabled while
// closed, and `SoundPickup` plays at the drawer. Pick toggles without the time check.
#include <cstdint>
#include <string>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class Animator;
class CharacterSystem;
class Collider;

class OpenDraw : public Component {
 public:
  Ref<Animator> anim;        // configured, or the one on this object when the drawer starts
  int32_t isOpen = 0;        // 1 open, 0 closed
  std::string Open;          // animation state played to open
  std::string Close;         // and to close
  Ref<Collider> Drawer;      // may be absent
  AudioClipRef SoundPickup;  // may be empty
  float maxsec = 0;          // seconds between two toggles

  void Pickup(CharacterSystem* character);
  void Pick();
  float sinceToggle() const { return sec; }

  void OnStart() override;
  void OnUpdate() override;

 private:
  bool Drawernone = false;
  Ref<Collider> col;
  float sec = 0;
};

}  // namespace gorrim
