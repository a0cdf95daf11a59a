#pragma once
// Layer masks: one bit per object layer (0..31), and the name look-ups queries use.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace gorrim {

// Every layer but 2, "Ignore Raycast".
constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

class LayerMask {
 public:
  // Mask with the bits of the named layers; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> layerNames);
  // Layer number of a name, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Name of a layer, empty when unnamed or outside 0..31.
  static std::string LayerToName(int layer);
  static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
  static constexpr bool Contains(uint32_t mask, int layer) { return (mask & Bit(layer)) != 0; }
};

}  // namespace gorrim
