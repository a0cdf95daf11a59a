/*
 * Keeps one process-wide table of 32 layer names, which lookups scan in slot order, SetName
 * overwrites and Reset returns to its starting contents.
 */
#include "engine/core/Layers.h"

namespace gorrim {

std::array<std::string, 32>& Layers::Table() {
  static std::array<std::string, 32> table = [] {
    std::array<std::string, 32> t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    return t;
  }();
  return table;
}

int Layers::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this check an empty query would match slot 3 in
  // the default table.
  if (name.empty()) return -1;
  auto& t = Table();
  // Names are not forced to be unique; the lowest slot wins.
  for (int i = 0; i < 32; ++i)
    if (t[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return {};
  return Table()[static_cast<size_t>(layer)];
}

bool Layers::SetName(int layer, std::string name) {
  if (layer < 0 || layer > 31) return false;
  Table()[static_cast<size_t>(layer)] = std::move(name);
  return true;
}

void Layers::Reset() {
  auto& t = Table();
  for (auto& s : t) s.clear();
  t[0] = "Default";
  t[1] = "TransparentFX";
  t[2] = "Ignore Raycast";
  t[4] = "Water";
  t[5] = "UI";
}

}  // namespace gorrim
