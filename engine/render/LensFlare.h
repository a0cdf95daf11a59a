#pragma once
// A lens flare drawn where its object appears on screen (the sun's glare).
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace gorrim {

class LensFlare : public Component {
 public:
  std::string flare;  // flare asset name
  float brightness = 1.0f;
  Color color = Color::White();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace gorrim
