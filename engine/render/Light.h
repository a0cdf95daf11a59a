#pragma once
// A light source: the sun (directional), a lamp (point) or a torch (spot).
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace gorrim {

enum class LightType { Spot, Directional, Point };
std::span<const std::string_view> GorrimEnumNames(LightType);

class Light : public Component {
 public:
  LightType type = LightType::Point;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;      // point and spot, metres
  float spotAngle = 30.0f;  // spot, full cone angle in degrees
  std::string flare;        // lens-flare asset drawn at the light; empty for none

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace gorrim
