#pragma once
// The frame-rate counter: every frame the smoothed frame time (a tenth of the way to the
// frame's time) gives the text "N FPS", N the frame rate rounded to a whole number. Shown
// while the "showfps" setting is on (SensMaster switches its object).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class Text;

class bl_FramesPerSecondsPro : public Component {
 public:
  Ref<Text> FPSText;

  void OnUpdate() override;

 private:
  float deltaTime_ = 0;
};

}  // namespace gorrim
