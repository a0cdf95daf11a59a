#pragma once
// Where the player hears from (usually on the camera), and the world's master volume and
// pause, reached as static-looking calls that resolve through the current world.
#include "engine/core/Component.h"

namespace gorrim {

class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  // Master volume 0..1 of the current world (1 without a current world).
  static float volume();
  static void SetVolume(float volume);
  // Global pause of the current world's sounds.
  static bool pause();
  static void SetPause(bool paused);
};

}  // namespace gorrim
