#pragma once
// Appends little-endian fields to a packet. Writing never fails; the encoder of each
// message checks the limits of what it writes (see NetMessage.h) before it starts.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace gorrim::net {

class WireWriter {
 public:
  void U8(uint8_t v) { bytes_.push_back(v); }
  void U16(uint16_t v);
  void U32(uint32_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void U64(uint64_t v);
  void F32(float v);
  void F64(double v);
  // Length (u32) then the bytes.
  void String(std::string_view s);
  void Vec(const Vec3& v);
  void Rot(const Quat& q);

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace gorrim::net
