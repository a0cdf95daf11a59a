#pragma once
// Day and night: starts on the day sky with the sun at 0.26, and flips between night and day
// on every frame in which the player object does not exist (while the player is away, e.g.
// asleep). Nothing happens while the player exists.
//
//   night: sky `skyboxNight`, sun 0, no flare, ambient #515151, black fog from 1 to 30 units
//   day:   sky `skyboxSun`, sun 0.26, flare `sun`, ambient #CC9578, fog (167, 165, 157)/255
//          from 20 to 130.7 units
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class Light;

class SkyboxChanger : public Component {
 public:
  static constexpr float kSunIntensity = 0.26f;

  std::string skyboxSun;    // day sky material
  std::string skyboxNight;  // night sky material
  Ref<Light> sunLight;
  std::string sun;  // lens flare of the sun by day

  // "#RRGGBB" (every '#' removed, the first six characters read) to a colour with alpha 1;
  // empty when those six characters are missing or not hexadecimal digits.
  static std::optional<Color> HexToColor(std::string_view hex);
  bool night() const { return night_; }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void ShowNight();
  void ShowDay();
  bool night_ = false;
};

}  // namespace gorrim
