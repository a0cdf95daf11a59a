#include "engine/net/WireReader.h"

#include <fmt/format.h>

#include <bit>
#include <cmath>

namespace gorrim::net {

bool WireReader::Fail(std::string why) {
  if (error_.empty()) error_ = std::move(why);
  return false;
}

bool WireReader::Need(size_t n, const char* what) {
  if (!ok()) return false;
  if (remaining() < n) return Fail(fmt::format("truncated: {} needs {} bytes, {} left", what, n, remaining()));
  return true;
}

bool WireReader::U8(uint8_t& v) {
  if (!Need(1, "byte")) return false;
  v = bytes_[pos_++];
  return true;
}

bool WireReader::U16(uint16_t& v) {
  if (!Need(2, "u16")) return false;
  v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
  pos_ += 2;
  return true;
}

bool WireReader::U32(uint32_t& v) {
  if (!Need(4, "u32")) return false;
  v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
  pos_ += 4;
  return true;
}

bool WireReader::I32(int32_t& v) {
  uint32_t u = 0;
  if (!U32(u)) return false;
  v = static_cast<int32_t>(u);
  return true;
}

bool WireReader::U64(uint64_t& v) {
  if (!Need(8, "u64")) return false;
  v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(bytes_[pos_ + i]) << (8 * i);
  pos_ += 8;
  return true;
}

bool WireReader::F32(float& v) {
  uint32_t u = 0;
  if (!U32(u)) return false;
  v = std::bit_cast<float>(u);
  if (!std::isfinite(v)) return Fail("float is NaN or infinite");
  return true;
}

bool WireReader::F64(double& v) {
  uint64_t u = 0;
  if (!U64(u)) return false;
  v = std::bit_cast<double>(u);
  if (!std::isfinite(v)) return Fail("double is NaN or infinite");
  return true;
}

bool WireReader::String(std::string& s, size_t maxLength) {
  uint32_t n = 0;
  if (!U32(n)) return false;
  if (n > maxLength) return Fail(fmt::format("string of {} bytes exceeds the limit of {}", n, maxLength));
  if (!Need(n, "string")) return false;
  s.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
  pos_ += n;
  return true;
}

bool WireReader::Vec(Vec3& v) { return F32(v.x) && F32(v.y) && F32(v.z); }
bool WireReader::Rot(Quat& q) { return F32(q.x) && F32(q.y) && F32(q.z) && F32(q.w); }

}  // namespace gorrim::net
