#include "engine/net/WireWriter.h"

#include <bit>
#include <cstring>

namespace gorrim::net {

void WireWriter::U16(uint16_t v) {
  U8(static_cast<uint8_t>(v));
  U8(static_cast<uint8_t>(v >> 8));
}

void WireWriter::U32(uint32_t v) {
  for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
}

void WireWriter::U64(uint64_t v) {
  for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
}

void WireWriter::F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
void WireWriter::F64(double v) { U64(std::bit_cast<uint64_t>(v)); }

void WireWriter::String(std::string_view s) {
  U32(static_cast<uint32_t>(s.size()));
  bytes_.insert(bytes_.end(), s.begin(), s.end());
}

void WireWriter::Vec(const Vec3& v) {
  F32(v.x);
  F32(v.y);
  F32(v.z);
}

void WireWriter::Rot(const Quat& q) {
  F32(q.x);
  F32(q.y);
  F32(q.z);
  F32(q.w);
}

}  // namespace gorrim::net
