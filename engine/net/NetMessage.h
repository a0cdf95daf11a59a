#pragma once
// The messages peers exchange and their wire encoding.
//
// A remote call, the message of every frame, has its own compact form:
//   0xC1 levelPrefix(zz) origin(zz) viewID(zz) target(u8) [targetPeer(zz) when target is a
//   peer] named(u8) { 1: callId(u32, from the declared names) | 0: name(varint length,
//   bytes) } timestampMs(varint) argc(varint) { tag(u8) payload }*
//   payloads: string varint length + bytes, int zigzag varint, float f32, bool u8,
//   vector 3 f32, rotation 6 bytes (largest component's index and the other three in 15
//   bits each: within 5e-5 of what was sent)
//   (zz: zigzag varint of an int32)
// Every other message:
//   header   'G' 'N' version(u8) kind(u8) levelPrefix(i32)
//   Welcome      peer(i32) hostTime(f64)
//   Rpc          origin(i32) viewID(i32) target(u8) targetPeer(i32) name(str) timestamp(f64)
//                argc(u16) then per argument tag(u8) and payload
//   Instantiate  origin(i32) group(i32) template(str) position(3 f32) rotation(4 f32)
//                timestamp(f64) count(u16) viewIDs(i32 each)
//   Destroy      origin(i32) viewID(i32)
//   Authority    viewID(i32) authority(i32)          (only the host sends it)
// Integers are little-endian, strings are a u32 length then bytes, argument tags are the
// ValueType numbers (String 1, Int 2, Float 3, Bool 4, Vector 5, Rotation 6).
//
// `origin` is only meaningful in packets from the host: the host relays calls of clients
// and names the client that made them. A host never reads it from a client's packet; the
// sender of a client's packet is the transport's peer.
//
// Decoding validates the whole packet (lengths, counts, string sizes, tags, finite floats,
// nothing left over) and refuses it whole with a reason.
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Value.h"
#include "engine/net/NetTypes.h"

namespace gorrim::net {

inline constexpr size_t kMaxPacketBytes = 256 * 1024;
inline constexpr size_t kMaxStringBytes = 64 * 1024;
inline constexpr size_t kMaxArgs = 256;
inline constexpr size_t kMaxNameBytes = 256;  // remote-call and template names
inline constexpr size_t kMaxViewsPerCreation = 256;
inline constexpr uint8_t kWireVersion = 1;
inline constexpr uint8_t kCallTag = 0xC1;  // first byte of a remote call

enum class MessageKind : uint8_t { Welcome = 1, Rpc = 2, Instantiate = 3, Destroy = 4, Authority = 5 };

struct WelcomeMsg {
  int32_t peer = 0;
  double hostTime = 0;
};

struct RpcMsg {
  int32_t origin = 0;
  int32_t viewID = 0;
  // Server/Others/All/...Buffered, or kToPeer with targetPeer.
  uint8_t target = 0;
  int32_t targetPeer = -1;
  std::string name;
  double timestamp = 0;
  ValueList args;
};

struct InstantiateMsg {
  int32_t origin = 0;
  int32_t group = 0;
  std::string templateName;
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  double timestamp = 0;
  std::vector<int32_t> viewIDs;  // depth-first order of the template's network views
};

struct DestroyMsg {
  int32_t origin = 0;
  int32_t viewID = 0;
};

// The host hands an identity's authority to a peer (the player who controls a character).
struct AuthorityMsg {
  int32_t viewID = 0;
  int32_t authority = 0;
};

using Message = std::variant<WelcomeMsg, RpcMsg, InstantiateMsg, DestroyMsg, AuthorityMsg>;

struct Packet {
  int32_t levelPrefix = 0;
  Message message;
};

// Checks what an encoder would refuse: too many arguments, an oversize string, a NaN or
// infinite float, an empty argument. Returns an empty string when the arguments can be sent.
std::string CheckArgs(std::span<const Value> args);

// Encodes a packet. The caller checks the arguments first (CheckArgs); the result may still
// exceed kMaxPacketBytes, which the sender tests.
std::vector<uint8_t> Encode(const Packet& p);

// Decodes one packet; false with `error` set when anything about it is wrong.
bool Decode(std::span<const uint8_t> bytes, Packet& out, std::string& error);

}  // namespace gorrim::net
