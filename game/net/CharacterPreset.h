#pragma once
// One row of the character preset table.
#include <string>

#include "engine/core/Field.h"
#include "engine/core/GameObject.h"

namespace gorrim {

struct CharacterPreset {
  Ref<GameObject> CharacterTemplate;  // template copied when this preset is spawned
  std::string Icon;                   // texture name shown by the character selection
  std::string Name;
  std::string Description;

  static void Describe(RecordFields<CharacterPreset>& f) {
    f.Field("CharacterTemplate", &CharacterPreset::CharacterTemplate)
        .Field("Icon", &CharacterPreset::Icon)
        .Field("Name", &CharacterPreset::Name)
        .Field("Description", &CharacterPreset::Description);
  }
};

}  // namespace gorrim
