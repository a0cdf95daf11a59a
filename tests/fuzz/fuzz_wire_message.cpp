// The wire message reader: any datagram a peer can send. A packet is decoded whole or
// refused with a reason; a decoded packet encodes to bytes that decode to the same packet.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/net/NetMessage.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace gorrim;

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
  FUZZ_CHECK(net::Encode(again) == once);
  return 0;
}
