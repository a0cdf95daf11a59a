#pragma once
// Reads little-endian fields from a received packet. Every read checks the remaining
// length; the first failure sets an error and every later read fails too, so a decoder
// can read a whole message and test ok() once. Floats that are NaN or infinite fail:
// no game value may be one, and refusing them here keeps them out of every handler.
#include <cstdint>
#include <span>
#include <string>

#include "engine/math/Math.h"

namespace gorrim::net {

class WireReader {
 public:
  explicit WireReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool U8(uint8_t& v);
  bool U16(uint16_t& v);
  bool U32(uint32_t& v);
  bool I32(int32_t& v);
  bool U64(uint64_t& v);
  bool F32(float& v);   // refuses NaN and infinities
  bool F64(double& v);  // refuses NaN and infinities
  // Refuses strings longer than maxLength bytes.
  bool String(std::string& s, size_t maxLength);
  bool Vec(Vec3& v);
  bool Rot(Quat& q);

  bool ok() const { return error_.empty(); }
  bool atEnd() const { return pos_ == bytes_.size(); }
  size_t remaining() const { return bytes_.size() - pos_; }
  const std::string& error() const { return error_; }
  // Records a decoder's own refusal (bad count, unknown tag); the first error wins.
  bool Fail(std::string why);

 private:
  bool Need(size_t n, const char* what);
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  std::string error_;
};

}  // namespace gorrim::net
