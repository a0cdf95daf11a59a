/*
 * Converts a layer mask field between JSON and its 32-bit value. Reading reduces a number or a
 * list of names to bits and assigns them only once the whole value has passed, so a refused value
 * leaves the field as it was. Writing prefers names and falls back to the number.
 */
#include "game/ai/LayerBits.h"

#include "engine/core/Layers.h"

namespace gorrim {

bool FieldCodec<LayerBits>::Read(LayerBits& out, const Json& v, ReadContext&, std::string& error) {
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > 0xFFFFFFFFull) return error = "layer mask does not fit in 32 bits", false;
    out.value = static_cast<uint32_t>(v.get<uint64_t>());
    return true;
  }
  if (v.is_number_integer()) {
    int64_t n = v.get<int64_t>();
    if (n == -1) return out.value = 0xFFFFFFFFu, true;  // "everything"
    return error = "layer mask must not be negative (use -1 for every layer)", false;
  }
  if (!v.is_array()) return error = std::string("expected a list of layer names or a mask, got ") + JsonTypeName(v), false;
  uint32_t bits = 0;
  for (const auto& e : v) {
    if (!e.is_string()) return error = "layer mask lists layer names as text", false;
    int layer = Layers::NameToLayer(e.get<std::string>());
    if (layer < 0) return error = "unknown layer \"" + e.get<std::string>() + "\"", false;
    // Layers 0 and 3 give 1 | 8 = 9; a name listed twice sets the same bit again.
    bits |= 1u << layer;
  }
  out.value = bits;
  return true;
}

Json FieldCodec<LayerBits>::Write(const LayerBits& v) {
  Json list = Json::array();
  for (int i = 0; i < 32; ++i) {
    if (!(v.value & (1u << i))) continue;
    std::string name = Layers::LayerToName(i);
    // The names gathered so far are dropped, since a list lacking this bit would read back as a
    // different mask.
    if (name.empty()) return Json(v.value);  // an unnamed layer: keep the number
    list.push_back(name);
  }
  return list;
}

}  // namespace gorrim
