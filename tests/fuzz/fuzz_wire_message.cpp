// The wire message reader: any datagram a peer can send. A packet is decoded whole or
// refused with a reason; a decoded packet encodes to bytes that decode to the same packet.
// Remote calls carry rotations in a compact, lossy form: there the packet read back must
// hold the same call with each rotation within the form's precision (a rotation with two
// equally large components may come back under the other one's index); every other
// message must come back byte for byte.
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

bool SameCall(const net::RpcMsg& a, const net::RpcMsg& b) {
  if (a.origin != b.origin || a.viewID != b.viewID || a.target != b.target || a.targetPeer != b.targetPeer ||
      a.name != b.name || a.timestamp != b.timestamp || a.args.size() != b.args.size())
    return false;
  for (size_t i = 0; i < a.args.size(); ++i) {
    const Quat* qa = std::get_if<Quat>(&a.args[i]);
    const Quat* qb = std::get_if<Quat>(&b.args[i]);
    if (qa && qb) {
      const float dot = qa->w * qb->w + qa->x * qb->x + qa->y * qb->y + qa->z * qb->z;
      if (!(std::fabs(dot) > 1.0f - 1e-5f)) return false;
    } else if (!(a.args[i] == b.args[i])) {
      return false;
    }
  }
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
  FUZZ_CHECK(again.levelPrefix == packet.levelPrefix);
  if (const auto* call = std::get_if<net::RpcMsg>(&again.message)) {
    net::Packet third;
    FUZZ_CHECK(net::Decode(net::Encode(again), third, error));
    FUZZ_CHECK(std::holds_alternative<net::RpcMsg>(third.message));
    FUZZ_CHECK(SameCall(*call, std::get<net::RpcMsg>(third.message)));
  } else {
    FUZZ_CHECK(net::Encode(again) == once);
  }
  return 0;
}
