#pragma once
// The "navigation" settings block of content/project.json or of a scene file:
//
//   "navigation": {"build": true, "walkableLayers": ["Default", "Scene"], "agentRadius": 0.4,
//                  "agentHeight": 2, "maxClimb": 0.4, "maxSlope": 45, "cellSize": 0.2}
//
// Optional keys besides those: "cellHeight", "tileSize", "boundsMin" and "boundsMax" ([x, y, z]).
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/nav/NavMeshBuildSettings.h"

namespace gorrim {

struct NavigationSettings {
  bool build = false;             // build a mesh from the static geometry when a scene is built
  uint32_t walkableLayers = ~0u;  // layer mask of the geometry that is walked on (and around)
  NavMeshBuildSettings mesh;

  // Reads a block over `defaults`. Unknown keys, wrong types, unknown layer names and values
  // out of range refuse the whole block: returns false with `error` set and `out` untouched.
  static bool FromJson(const nlohmann::json& block, const NavigationSettings& defaults, NavigationSettings& out,
                       std::string& error);
};

}  // namespace gorrim
