/*
 * Applies one of two looks to the shared render settings. Creation sets just the day sky and sun
 * strength, leaving ambient light, fog and flare as they were until the first switch. Updates
 * without a player then alternate the looks, with `night_` recording the last one applied.
 */
#include "game/scenario/SkyboxChanger.h"

#include <charconv>

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

std::optional<Color> SkyboxChanger::HexToColor(std::string_view hex) {
  std::string digits;
  for (char c : hex)
    if (c != '#') digits.push_back(c);
  if (digits.size() < 6) return std::nullopt;
  float channel[3];
  for (int i = 0; i < 3; ++i) {
    // Pair i starts at 2 * i: "#CC9578" splits into CC, 95 and 78, which are 204, 149 and 120, or
    // about 0.80, 0.58 and 0.47.
    const char* first = digits.data() + 2 * i;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(first, first + 2, value, 16);
    // Parsing stops at the first bad character without an error, so "5G" would pass as 5 if the
    // end were not checked.
    if (ec != std::errc() || end != first + 2) return std::nullopt;
    channel[i] = static_cast<float>(value) / 255.0f;
  }
  return Color(channel[0], channel[1], channel[2], 1.0f);
}

void SkyboxChanger::OnCreate() {
  RenderSettings::Current().skybox = skyboxSun;
  if (sunLight) sunLight->intensity = kSunIntensity;
}

void SkyboxChanger::OnUpdate() {
  if (world().Find(scenario::kPlayerObject)) return;
  // `night_` starts false, so the first frame without a player brings night.
  if (night_) ShowDay();
  else ShowNight();
  night_ = !night_;
}

void SkyboxChanger::ShowNight() {
  RenderSettings& look = RenderSettings::Current();
  look.skybox = skyboxNight;
  if (sunLight) {
    sunLight->intensity = 0;
    sunLight->flare.clear();
  }
  // The literal must keep six hexadecimal digits, since dereferencing an empty optional is
  // undefined.
  look.ambientLight = *HexToColor("#515151");
  look.fogColor = Color::Black();
  look.fogStartDistance = 1;
  look.fogEndDistance = 30;
}

void SkyboxChanger::ShowDay() {
  RenderSettings& look = RenderSettings::Current();
  look.skybox = skyboxSun;
  if (sunLight) {
    sunLight->intensity = kSunIntensity;
    sunLight->flare = sun;
  }
  look.ambientLight = *HexToColor("#CC9578");
  look.fogColor = Color(167.0f / 255.0f, 165.0f / 255.0f, 157.0f / 255.0f, 1.0f);
  look.fogStartDistance = 20;
  look.fogEndDistance = 130.7f;
}

}  // namespace gorrim
