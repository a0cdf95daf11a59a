/*
 * Resolves layer names through Layers and combines them into bit masks; an unknown name yields -1,
 * which Bit turns into no bit at all.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Layers.h"

namespace gorrim {

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
  uint32_t mask = 0;
  for (std::string_view n : layerNames) mask |= Bit(Layers::NameToLayer(n));
  return mask;
}

int LayerMask::NameToLayer(std::string_view name) { return Layers::NameToLayer(name); }

std::string LayerMask::LayerToName(int layer) { return Layers::LayerToName(layer); }

}  // namespace gorrim
