#pragma once
// A material: colour, shader and texture names. Assets live in content/materials/<name>.json
//   {"color": [r, g, b, a] | "#RRGGBB", "shader": "Standard", "texture": "wood"}
// (all keys optional). Renderers hold their own copy, so painting one renderer never
// repaints another that uses the same asset.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"

namespace gorrim {

struct Material {
  std::string name;  // asset name; "Default" for the fallback
  Color color{0.5f, 0.5f, 0.5f, 1.0f};
  std::string shader = "Standard";
  std::string texture;  // empty for none

  // The grey stand-in used when no material is given or the asset is missing.
  static Material Default();
  // Reads a material file's object. False with a message naming `fileName` on bad input;
  // `out` is untouched then.
  static bool FromJson(const nlohmann::json& j, const std::string& fileName, Material& out, std::string& error);
};

}  // namespace gorrim
