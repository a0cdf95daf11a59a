#pragma once
// How a navigation mesh is voxelised and which agents it is walkable for.
#include <optional>
#include <string>

#include "engine/math/Math.h"

namespace gorrim {

struct NavMeshBuildSettings {
  // Horizontal voxel size in metres. Smaller cells follow walls more closely and cost more
  // time and memory (a 100 m square at 0.2 m is 500 x 500 cells). [Limit: 0.01..10]
  float cellSize = 0.2f;
  // Vertical voxel size in metres; 0 uses half the cell size. [Limit: 0 or 0.005..10]
  float cellHeight = 0.0f;
  // The agent the mesh is built for: the mesh keeps `agentRadius` away from walls, leaves out
  // places with less headroom than `agentHeight`, steps up ledges up to `maxClimb` and walks
  // slopes up to `maxSlope` degrees.
  float agentRadius = 0.4f;  // [Limit: 0..10]
  float agentHeight = 2.0f;  // [Limit: > 0]
  float maxClimb = 0.4f;     // [Limit: >= 0]
  float maxSlope = 45.0f;    // degrees [Limit: 0..89.9]
  // Tile edge in cells; 0 builds one tile over the whole area. Tiles keep each piece small
  // (a tile holds at most 65,535 vertices) and are the right choice for big levels.
  int tileSize = 64;  // [Limit: 0 or 16..1024]
  // Area to build; when absent the bounds of the input geometry are used.
  std::optional<Vec3> boundsMin, boundsMax;

  float EffectiveCellHeight() const { return cellHeight > 0 ? cellHeight : cellSize * 0.5f; }
  // Empty when the settings are usable; otherwise what is wrong, naming the setting.
  std::string Validate() const;
};

}  // namespace gorrim
