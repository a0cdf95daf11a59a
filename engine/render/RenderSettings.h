#pragma once
// Scene-wide look: sky, ambient light and fog. Set from the "render" settings block of
// content/project.json and of each scene, and by game code (a day and night switch):
//
//   RenderSettings::Current().fog = true;
//
// Every scene starts from the project's block, with its own block on top; what game code
// changed during a scene lasts until the next scene loads.
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Field.h"
#include "engine/math/Math.h"

namespace gorrim {

enum class FogMode { Linear, Exponential, ExponentialSquared };
std::span<const std::string_view> GorrimEnumNames(FogMode);

struct RenderSettings {
  std::string skybox;  // sky material name; empty for a plain background
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;       // exponential modes [Limit: >= 0]
  float fogStartDistance = 0.0f;  // linear mode, metres
  float fogEndDistance = 300.0f;

  static void Describe(RecordFields<RenderSettings>& f);
  // The settings of the current world (World::Current()); asserts that there is one.
  static RenderSettings& Current();
};

}  // namespace gorrim
