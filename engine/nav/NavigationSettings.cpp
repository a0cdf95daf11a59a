/*
 * Reads a settings block into a working copy of the defaults, one key at a time, so a key the
 * block leaves out keeps its default. The small readers and the key branches set the error text
 * themselves, and the first failure ends the read. The finished copy is validated as a whole and
 * only then assigned to the output, so a refused block changes nothing but the error.
 */
#include "engine/nav/NavigationSettings.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Field.h"
#include "engine/core/Layers.h"

namespace gorrim {

namespace {

bool ReadFloat(const nlohmann::json& v, const char* key, float& out, std::string& error) {
  if (!v.is_number()) return error = fmt::format("navigation: \"{}\" must be a number", key), false;
  if (!JsonFloat(v, out)) return error = fmt::format("navigation: \"{}\" must be a finite number a float holds", key), false;
  return true;
}

bool ReadVec3(const nlohmann::json& v, const char* key, Vec3& out, std::string& error) {
  if (!v.is_array() || v.size() != 3) return error = fmt::format("navigation: \"{}\" must be [x, y, z]", key), false;
  // Components are written as they are read, so a bad third element leaves the first two already
  // in `out`; callers must discard it on failure.
  for (size_t i = 0; i < 3; ++i)
    if (!ReadFloat(v[i], key, out[static_cast<int>(i)], error)) return false;
  return true;
}

}  // namespace

bool NavigationSettings::FromJson(const nlohmann::json& block, const NavigationSettings& defaults, NavigationSettings& out,
                                  std::string& error) {
  if (!block.is_object()) return error = "navigation: the block must be an object", false;
  NavigationSettings s = defaults;
  for (const auto& [key, v] : block.items()) {
    bool ok = true;
    if (key == "build") {
      if (!v.is_boolean()) return error = "navigation: \"build\" must be true or false", false;
      s.build = v.get<bool>();
    } else if (key == "walkableLayers") {
      if (!v.is_array()) return error = "navigation: \"walkableLayers\" must be a list of layer names", false;
      // Starting from zero makes the list replace the default mask, not add to it: layers 0 and 3
      // give 1 | 8 = 9, a repeated name changes nothing, and an empty list gives 0.
      uint32_t mask = 0;
      for (const auto& name : v) {
        if (!name.is_string()) return error = "navigation: \"walkableLayers\" must be a list of layer names", false;
        int layer = Layers::NameToLayer(name.get<std::string>());
        if (layer < 0)
          return error = fmt::format("navigation: unknown layer \"{}\" in \"walkableLayers\"", name.get<std::string>()), false;
        mask |= 1u << layer;
      }
      s.walkableLayers = mask;
    } else if (key == "agentRadius") {
      ok = ReadFloat(v, "agentRadius", s.mesh.agentRadius, error);
    } else if (key == "agentHeight") {
      ok = ReadFloat(v, "agentHeight", s.mesh.agentHeight, error);
    } else if (key == "maxClimb") {
      ok = ReadFloat(v, "maxClimb", s.mesh.maxClimb, error);
    } else if (key == "maxSlope") {
      ok = ReadFloat(v, "maxSlope", s.mesh.maxSlope, error);
    } else if (key == "cellSize") {
      ok = ReadFloat(v, "cellSize", s.mesh.cellSize, error);
    } else if (key == "cellHeight") {
      ok = ReadFloat(v, "cellHeight", s.mesh.cellHeight, error);
    } else if (key == "tileSize") {
      if (!v.is_number_integer()) return error = "navigation: \"tileSize\" must be a whole number of cells", false;
      int64_t t = -1;
      // This only bounds the value to 0..1024, so it fits an int; 8 passes here, and refusing it
      // is left to Validate.
      if (!JsonIntegerIn(v, 0, 1024, t))
        return error = fmt::format("navigation: tileSize must be 0 or between 16 and 1024 (got {})", v.dump()), false;
      s.mesh.tileSize = static_cast<int>(t);
    } else if (key == "boundsMin" || key == "boundsMax") {
      Vec3 b;
      ok = ReadVec3(v, key.c_str(), b, error);
      (key == "boundsMin" ? s.mesh.boundsMin : s.mesh.boundsMax) = b;
    } else {
      return error = fmt::format("navigation: unknown setting \"{}\"", key), false;
    }
    // The reader that failed has already filled `error`; whatever it half wrote is in `s`, which
    // is dropped.
    if (!ok) return false;
  }
  // Checked after the loop, so values are judged together with the defaults they join, whatever
  // the order of the keys.
  if (std::string bad = s.mesh.Validate(); !bad.empty()) return error = "navigation: " + bad, false;
  out = s;
  return true;
}

}  // namespace gorrim
