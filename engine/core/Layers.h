#pragma once
// Names of the 32 object layers, project-wide (content/project.json "layers").
#include <array>
#include <string>
#include <string_view>

namespace gorrim {

class Layers {
 public:
  // Layer number of a name, or -1.
  static int NameToLayer(std::string_view name);
  // Name of a layer, empty when unnamed or out of range.
  static std::string LayerToName(int layer);
  // Names a layer (0..31); an empty name clears it. Returns false when out of range.
  static bool SetName(int layer, std::string name);
  // Back to the defaults: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
  static void Reset();

 private:
  static std::array<std::string, 32>& Table();
};

}  // namespace gorrim
