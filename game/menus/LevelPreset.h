#pragma once
// One level offered by a level tile: what the tile shows and the scene it plays.
#include <string>

#include "engine/core/Field.h"

namespace gorrim {

struct LevelPreset {
  std::string LevelName;  // shown
  std::string Detail;     // shown under the name
  std::string SceneName;  // the scene to load
  std::string Icon;       // texture shown in the tile

  bool operator==(const LevelPreset&) const = default;

  static void Describe(RecordFields<LevelPreset>& f) {
    f.Field("LevelName", &LevelPreset::LevelName)
        .Field("Detail", &LevelPreset::Detail)
        .Field("SceneName", &LevelPreset::SceneName)
        .Field("Icon", &LevelPreset::Icon);
  }
};

}  // namespace gorrim
