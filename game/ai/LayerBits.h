#pragma once
// A layer mask as a tunable field: content files give a list of layer names
// (["Scene", "Player"]) or the raw bit mask as a number. An unknown layer name refuses the
// file, so a typo never silently leaves a layer out of the sight or alert tests.
#include <cstdint>
#include <string>

#include "engine/core/Field.h"

namespace gorrim {

struct LayerBits {
  uint32_t value = 0;
  constexpr LayerBits() = default;
  constexpr LayerBits(uint32_t bits) : value(bits) {}    // NOLINT: a mask reads as a field value
  constexpr operator uint32_t() const { return value; }  // NOLINT
};

template <>
struct FieldCodec<LayerBits> {
  static bool Read(LayerBits& out, const Json& v, ReadContext& ctx, std::string& error);
  static void Remap(LayerBits&, const RemapTable&) {}
  static Json Write(const LayerBits& v);
  static std::string Name() { return "layer mask"; }
};

}  // namespace gorrim
