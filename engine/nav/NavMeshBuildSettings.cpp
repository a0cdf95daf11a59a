/*
 * Checks the settings in turn and returns a message for the first one outside its limits, or an
 * empty string. NavMeshBuilder::Build calls it first, so its divisions by cell size and
 * conversions to int can rely on these ranges.
 */
#include "engine/nav/NavMeshBuildSettings.h"

#include <fmt/format.h>

#include <cmath>

namespace gorrim {

namespace {
// Both ends are allowed; NaN and infinity are refused.
bool InRange(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }
}  // namespace

std::string NavMeshBuildSettings::Validate() const {
  if (!InRange(cellSize, 0.01f, 10.0f)) return fmt::format("cellSize must be between 0.01 and 10 (got {})", cellSize);
  // Exactly 0 is let through because it selects half the cell size.
  if (!(cellHeight == 0.0f || InRange(cellHeight, 0.005f, 10.0f)))
    return fmt::format("cellHeight must be 0 or between 0.005 and 10 (got {})", cellHeight);
  if (!InRange(agentRadius, 0.0f, 10.0f)) return fmt::format("agentRadius must be between 0 and 10 (got {})", agentRadius);
  if (!InRange(agentHeight, 0.01f, 100.0f)) return fmt::format("agentHeight must be between 0.01 and 100 (got {})", agentHeight);
  if (!InRange(maxClimb, 0.0f, 100.0f)) return fmt::format("maxClimb must be between 0 and 100 (got {})", maxClimb);
  if (!InRange(maxSlope, 0.0f, 89.9f)) return fmt::format("maxSlope must be between 0 and 89.9 degrees (got {})", maxSlope);
  if (!(tileSize == 0 || (tileSize >= 16 && tileSize <= 1024)))
    return fmt::format("tileSize must be 0 or between 16 and 1024 cells (got {})", tileSize);
  if (boundsMin.has_value() != boundsMax.has_value()) return "bounds need both a minimum and a maximum";
  // The test above leaves both bounds set or both absent, so one check covers the two reads.
  if (boundsMin) {
    if (!math::IsFinite(*boundsMin) || !math::IsFinite(*boundsMax)) return "bounds must be finite";
    if (boundsMin->x >= boundsMax->x || boundsMin->y >= boundsMax->y || boundsMin->z >= boundsMax->z)
      return "bounds minimum must be below the maximum on every axis";
  }
  return {};
}

}  // namespace gorrim
