#pragma once
// Switches the blurred translucent background behind the inventory and the settings: every
// frame, while an active object named "Inventory" or "Settings" exists (the HUD's panels),
// the blur source is enabled and the frame-rate display hidden; otherwise the blur is off
// and the display shown. Camera is the blur source (BackgroundBlur), looked up in the scene
// while empty. While `inventory` is set the component switches nothing.
//
// `fps` is the frame-rate counter's container (the HUD's "FPS Canvas"): the counter's own
// object is switched by the frame-rate setting (SensMaster), so the two switches never fight.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class BackgroundBlur;
class GameObject;

class BlurMaster : public Component {
 public:
  Ref<BackgroundBlur> Camera;
  Ref<GameObject> inventory;
  Ref<GameObject> fps;

  void OnUpdate() override;
};

}  // namespace gorrim
