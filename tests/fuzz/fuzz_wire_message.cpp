// The wire message reader: any datagram a peer can send. A packet is decoded whole or
// refused with a reason; a decoded packet encodes to bytes that decode to the same packet.
// Rotations in remote-call arguments travel in six bytes, so there "the same" means the same
// rotation to within the precision of that form (a peer's odd but readable rotation, say one
// whose three sent components outweigh the fourth, is sent on in its shortest form), and a
// call's time is compared in the whole milliseconds it travels in.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "engine/net/NetMessage.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace gorrim;

namespace {

Quat Scaled(const Quat& q) {  // by its largest component, so that lengths cannot overflow
  const float m = std::max({std::abs(q.x), std::abs(q.y), std::abs(q.z), std::abs(q.w)});
  return m > 0 ? Quat(q.w / m, q.x / m, q.y / m, q.z / m) : q;
}

bool SameRotation(const Quat& sent, const Quat& got) {
  Quat a = Scaled(sent);
  const Quat b = Scaled(got);
  if (!(std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z + a.w * a.w) > 1e-6f)) a = Quat(1, 0, 0, 0);  // sent on as none
  const float la = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z + a.w * a.w);
  const float lb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z + b.w * b.w);
  if (!(la > 1e-6f) || !(lb > 1e-6f)) return false;  // decoded rotations are never zero
  const float dot = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) / (la * lb);
  return dot >= 1.0f - 1e-5f;
}

bool SameArgument(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const auto* qa = std::get_if<Quat>(&a)) return SameRotation(*qa, std::get<Quat>(b));
  return a == b;
}

// A call's time travels in whole milliseconds from 0 on.
long long Millis(double t) { return std::llround(std::clamp(t, 0.0, 1.0e12) * 1000.0); }

bool SameCall(const net::RpcMsg& a, const net::RpcMsg& b) {
  if (a.origin != b.origin || a.viewID != b.viewID || a.target != b.target || a.name != b.name ||
      Millis(a.timestamp) != Millis(b.timestamp) || a.args.size() != b.args.size())
    return false;
  if (a.target == net::kToPeer && a.targetPeer != b.targetPeer) return false;
  for (size_t i = 0; i < a.args.size(); ++i)
    if (!SameArgument(a.args[i], b.args[i])) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  net::Packet packet;
  std::string error;
  if (!net::Decode(std::span<const uint8_t>(data, size), packet, error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  const std::vector<uint8_t> once = net::Encode(packet);
  net::Packet again;
  FUZZ_CHECK(net::Decode(once, again, error));
  FUZZ_CHECK(again.levelPrefix == packet.levelPrefix && again.message.index() == packet.message.index());
  if (const auto* call = std::get_if<net::RpcMsg>(&packet.message))
    FUZZ_CHECK(SameCall(*call, std::get<net::RpcMsg>(again.message)));
  else FUZZ_CHECK(net::Encode(again) == once);
  return 0;
}
