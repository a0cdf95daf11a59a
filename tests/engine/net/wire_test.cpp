/*
 * Checks the packet format from both ends. Well-formed messages are encoded, decoded and compared,
 * while damaged or hand-written byte sequences must be refused by the decoder with a fitting
 * reason and without touching the caller's packet. The last test holds the sender's argument check
 * to limits that the decoder also enforces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/net/NetMessage.h"
#include "engine/net/WireWriter.h"

using namespace gorrim;
using namespace gorrim::net;

namespace {

// Mixes argument types and puts an empty string next to a filled one and a negative integer among
// them, values where a slip in a length or a sign would show after decoding.
RpcMsg SampleCall() {
  RpcMsg m;
  m.origin = 3;
  m.viewID = 42;
  m.target = static_cast<uint8_t>(RpcTarget::AllBuffered);
  m.name = "applyDamage";
  m.timestamp = 12.5;
  m.args = {int32_t(-7), Vec3(1, 2, 3), std::string("attacker"), std::string(""), true, 0.25f, Quat(1, 0, 0, 0)};
  return m;
}

TEST(Wire, CallRoundTripsEveryArgumentType) {
  std::vector<uint8_t> bytes = Encode(Packet{9, SampleCall()});
  Packet out;
  std::string error;
  ASSERT_TRUE(Decode(bytes, out, error)) << error;
  EXPECT_EQ(out.levelPrefix, 9);
  const auto& m = std::get<RpcMsg>(out.message);
  EXPECT_EQ(m.origin, 3);
  EXPECT_EQ(m.viewID, 42);
  EXPECT_EQ(m.name, "applyDamage");
  EXPECT_EQ(m.args, SampleCall().args);
}

TEST(Wire, CreationRoundTrips) {
  InstantiateMsg m;
  m.origin = 1;
  m.group = 2;
  m.templateName = "Backpack";
  m.position = Vec3(4, 5, 6);
  m.viewIDs = {2097152, 2097153};
  Packet out;
  std::string error;
  ASSERT_TRUE(Decode(Encode(Packet{0, m}), out, error)) << error;
  const auto& c = std::get<InstantiateMsg>(out.message);
  EXPECT_EQ(c.templateName, "Backpack");
  EXPECT_EQ(c.viewIDs, m.viewIDs);
  EXPECT_EQ(c.position, m.position);
}

// Hand-built packets: header, then a call to view 1 named "n" with the given argument bytes.
std::vector<uint8_t> CallWith(uint16_t argc, const std::function<void(WireWriter&)>& args) {
  WireWriter w;
  for (uint8_t b : {uint8_t('G'), uint8_t('N'), kWireVersion, uint8_t(MessageKind::Rpc)}) w.U8(b);
  w.I32(0);
  w.I32(0);
  w.I32(1);
  w.U8(0);
  w.I32(-1);
  w.String("n");
  w.F64(0);
  w.U16(argc);
  args(w);
  return w.Take();
}

struct BadPacket {
  const char* what;
  std::vector<uint8_t> bytes;
  const char* reason;
};

// An argument starts with a tag byte; the cases here use 1 for a string, 2 for an integer, 3 for a
// float, 4 for a bool and 5 for a vector. The expected reasons also fix which check comes first:
// 300 arguments with no bytes behind them must fail on the count, not as truncated.
std::vector<BadPacket> BadPackets() {
  std::vector<uint8_t> good = Encode(Packet{0, SampleCall()});
  std::vector<uint8_t> truncated(good.begin(), good.end() - 3);
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  std::vector<uint8_t> wrongMagic = good;
  wrongMagic[0] = 'X';
  // These zeros do not form a valid header either, so the expected reason shows that the size is
  // checked before the content.
  std::vector<uint8_t> oversize(kMaxPacketBytes + 1, 0);
  return {
      {"truncated", truncated, "truncated"},
      {"trailing bytes", trailing, "left over"},
      {"not ours", wrongMagic, "not a game packet"},
      {"oversize", oversize, "exceeds the limit"},
      {"empty", {}, "truncated"},
      {"NaN float", CallWith(1, [](WireWriter& w) { w.U8(3), w.F32(std::nanf("")); }), "NaN"},
      {"infinite vector",
       CallWith(1, [](WireWriter& w) { w.U8(5), w.F32(0), w.F32(std::numeric_limits<float>::infinity()), w.F32(0); }), "NaN"},
      {"huge string", CallWith(1, [](WireWriter& w) { w.U8(1), w.U32(uint32_t(kMaxStringBytes + 1)); }), "exceeds the limit"},
      {"string longer than packet", CallWith(1, [](WireWriter& w) { w.U8(1), w.U32(100), w.U8('a'); }), "truncated"},
      {"unknown tag", CallWith(1, [](WireWriter& w) { w.U8(9), w.I32(0); }), "unknown argument tag"},
      {"bool out of range", CallWith(1, [](WireWriter& w) { w.U8(4), w.U8(7); }), "bool"},
      {"too many args", CallWith(300, [](WireWriter&) {}), "exceed the limit"},
      {"fewer args than counted", CallWith(2, [](WireWriter& w) { w.U8(2), w.I32(5); }), "truncated"},
  };
}

TEST(Wire, MalformedPacketsAreRefusedWhole) {
  for (const BadPacket& bad : BadPackets()) {
    Packet out;
    // A recognisable value, so that a write to the packet by a failed decode would show.
    out.levelPrefix = 77;
    std::string error;
    EXPECT_FALSE(Decode(bad.bytes, out, error)) << bad.what;
    // Matching the reason keeps a packet from passing the test because it was refused for some
    // other defect.
    EXPECT_NE(error.find(bad.reason), std::string::npos) << bad.what << ": " << error;
    EXPECT_EQ(out.levelPrefix, 77) << bad.what << " changed the output";
  }
}

TEST(Wire, SenderSideChecksRefuseWhatReceiversWould) {
  // An empty string means the arguments are acceptable; any other text is the refusal.
  EXPECT_EQ(CheckArgs(SampleCall().args), "");
  EXPECT_NE(CheckArgs(ValueList{std::nanf("")}), "");
  EXPECT_NE(CheckArgs(ValueList{Vec3(0, INFINITY, 0)}), "");
  EXPECT_NE(CheckArgs(ValueList{std::string(kMaxStringBytes + 1, 'x')}), "");
  EXPECT_NE(CheckArgs(ValueList(kMaxArgs + 1, Value(int32_t(1)))), "");
  EXPECT_NE(CheckArgs(ValueList{Value{}}), "");
}

}  // namespace
