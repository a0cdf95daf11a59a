/*
 * Turns packets into bytes and back in two forms, a compact one for remote calls and a headed one
 * for the other messages, and refuses bytes that break the format. Encode picks the form from the
 * message's type, Decode from the first byte: kCallTag leads to DecodeCall, anything else to the
 * header and a switch on the kind. Encoding does not validate arguments, so CheckArgs has to
 * accept them before Encode runs. Decoding goes through one WireReader whose failure state decides
 * the outcome, and the caller's packet is assigned after the last check. The state kept between
 * packets is CallNames, a locked table that trades declared call names for 32-bit ids.
 */
#include "engine/net/NetMessage.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "engine/core/TypeRegistry.h"
#include "engine/net/WireReader.h"
#include "engine/net/WireWriter.h"

namespace gorrim::net {
namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// An empty value would put out its tag with no payload, which the readers refuse as an unknown
// tag; CheckArgs rejects it beforehand.
void WriteValue(WireWriter& w, const Value& v) {
  w.U8(static_cast<uint8_t>(TypeOfValue(v)));
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) w.String(x);
        else if constexpr (std::is_same_v<T, int32_t>) w.I32(x);
        else if constexpr (std::is_same_v<T, float>) w.F32(x);
        else if constexpr (std::is_same_v<T, bool>) w.U8(x ? 1 : 0);
        else if constexpr (std::is_same_v<T, Vec3>) w.Vec(x);
        else if constexpr (std::is_same_v<T, Quat>) w.Rot(x);
      },
      v);
}

// Reads the payload once the caller has consumed the tag. It is apart from ReadValue because
// floats, bools and vectors have the same payload in the compact form, so ReadCompactValue hands
// those tags, and unknown ones, on to here.
bool ReadValueAfterTag(WireReader& r, uint8_t tag, Value& out) {
  switch (static_cast<ValueType>(tag)) {
    case ValueType::String: {
      std::string s;
      if (!r.String(s, kMaxStringBytes)) return false;
      out = std::move(s);
      return true;
    }
    case ValueType::Int: {
      int32_t i = 0;
      if (!r.I32(i)) return false;
      out = i;
      return true;
    }
    case ValueType::Float: {
      float f = 0;
      if (!r.F32(f)) return false;
      out = f;
      return true;
    }
    case ValueType::Bool: {
      uint8_t b = 0;
      if (!r.U8(b)) return false;
      // One byte could hold 2 to 255 as well; refusing those leaves a single encoding for true and
      // for false.
      if (b > 1) return r.Fail(fmt::format("bool argument holds {}", b));
      out = b == 1;
      return true;
    }
    case ValueType::Vector: {
      Vec3 v;
      if (!r.Vec(v)) return false;
      out = v;
      return true;
    }
    case ValueType::Rotation: {
      Quat q;
      if (!r.Rot(q)) return false;
      out = q;
      return true;
    }
    default: return r.Fail(fmt::format("unknown argument tag {}", tag));
  }
}

bool ReadValue(WireReader& r, Value& out) {
  uint8_t tag = 0;
  if (!r.U8(tag)) return false;
  return ReadValueAfterTag(r, tag, out);
}

// The 32-bit ids of the call names the component types declare, so that a call travels as
// four bytes instead of its name. Built from the type registry, and again when the registry
// has grown since; a name that is not declared, or whose id another declared name shares,
// travels as its text.
class CallNames {
 public:
  // Returns 0 when the name has no id of its own, which tells EncodeCall to send the text. A miss
  // triggers a rebuild and a second lookup, so types registered after the last build are found.
  static uint32_t IdOf(const std::string& name) {
    CallNames& c = Get();
    std::lock_guard lock(c.mutex_);
    auto it = c.ids_.find(name);
    if (it == c.ids_.end() && c.Refresh()) it = c.ids_.find(name);
    return it == c.ids_.end() ? 0 : it->second;
  }
  // Copies the name out while the lock is held, since a later Refresh clears the map it came from.
  // False means that no declared name has this id, or that several share it.
  static bool NameOf(uint32_t id, std::string& name) {
    CallNames& c = Get();
    std::lock_guard lock(c.mutex_);
    auto it = c.names_.find(id);
    if (it == c.names_.end() && c.Refresh()) it = c.names_.find(id);
    if (it == c.names_.end()) return false;
    name = it->second;
    return true;
  }

 private:
  // One table for the whole process, made on first use; the language makes the initialization of a
  // local static thread-safe.
  static CallNames& Get() {
    static CallNames names;
    return names;
  }
  // False when the registry has not changed since the last build.
  bool Refresh() {
    // The caller holds mutex_. The signature adds the number of types to the number of declared
    // calls shifted up by 16: three types with 2, 0 and 1 calls give 3 + (3 << 16) = 196611. An
    // equal signature skips the rebuild, so repeated lookups of an undeclared name cost a scan of
    // the types but leave the maps alone.
    std::vector<const TypeDescriptor*> types = TypeRegistry::Global().All();
    size_t signature = types.size();
    for (const TypeDescriptor* t : types) signature += t->rpcs().size() << 16;
    if (signature == signature_) return false;
    signature_ = signature;
    ids_.clear();
    names_.clear();
    std::unordered_map<uint32_t, std::string> seen;
    std::vector<uint32_t> shared;
    for (const TypeDescriptor* t : types)
      for (const RpcInfo& r : t->rpcs()) {
        const uint32_t id = static_cast<uint32_t>(HashName(r.name));
        auto [it, fresh] = seen.emplace(id, r.name);
        // The same name declared by two types is no clash; two different names with one id are.
        if (!fresh && it->second != r.name) shared.push_back(id);
      }
    // Clashing ids are removed after the scan, not during it: erased earlier, an id would look
    // fresh to a third name that hashes to it and would be handed out after all.
    for (uint32_t id : shared) seen.erase(id);
    for (auto& [id, name] : seen) {
      // 0 is IdOf's answer for "no id", so a name that hashes to 0 has to travel as text.
      if (id == 0) continue;
      ids_[name] = id;
      names_[id] = name;
    }
    return true;
  }

  std::mutex mutex_;
  std::unordered_map<std::string, uint32_t> ids_;
  std::unordered_map<uint32_t, std::string> names_;
  // Differs from the 0 that an empty registry yields, so the first Refresh builds.
  size_t signature_ = ~size_t(0);
};

// ---- the compact form of a remote call (MessageKind byte kCallTag, see NetMessage.h)

void Varint(WireWriter& w, uint64_t v) {
  // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
  // The test comes last so that 0 still writes one byte.
  do {
    uint8_t b = v & 0x7f;
    v >>= 7;
    w.U8(static_cast<uint8_t>(b | (v ? 0x80 : 0)));
  } while (v);
}
// Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3, and -64 to 63 fit in one byte. The shift left is done unsigned because the
// top bit may be lost; v >> 31 is 0 or all ones.
void Zigzag(WireWriter& w, int32_t v) { Varint(w, (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31)); }

// Reads at most ten bytes, enough for 64 bits, so a run of continuation bytes cannot hold the
// loop. The value counts only when the result is true: v is already filled in when the limit test
// fails.
bool Varint(WireReader& r, uint64_t& v, uint64_t max) {
  v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    uint8_t b = 0;
    if (!r.U8(b)) return false;
    v |= static_cast<uint64_t>(b & 0x7f) << shift;
    if (!(b & 0x80)) return v <= max || r.Fail(fmt::format("a number of {} is over its limit of {}", v, max));
  }
  return r.Fail("a number runs on too long");
}
bool Zigzag(WireReader& r, int32_t& v) {
  uint64_t u = 0;
  // The limit is the largest 32-bit value, so the cast below loses nothing.
  if (!Varint(r, u, 0xffffffffu)) return false;
  const uint32_t z = static_cast<uint32_t>(u);
  // ~(z & 1) + 1 is 0 for an even z and all ones for an odd one: z = 3 gives 1 ^ 0xffffffff, which
  // is -2.
  v = static_cast<int32_t>((z >> 1) ^ (~(z & 1) + 1));
  return true;
}

// A rotation in six bytes: which component is largest (2 bits), the other three in 15 bits
// each over [-1/sqrt 2, 1/sqrt 2]; the largest follows from unit length. Within 5e-5 of the
// rotation sent.
constexpr float kSmallest = 0.70710678f;
constexpr float kSteps = 32766.0f;  // even: 0 is a step, so the identity travels exactly

// The wire has no room for a length, so the rotation is normalized here and arrives as a unit one.
void SmallRot(WireWriter& w, Quat q) {
  // Scaled by its largest component first, so that a peer's huge (but finite) rotation does
  // not overflow the length and travel on as another rotation.
  const float largest = std::max({std::abs(q.x), std::abs(q.y), std::abs(q.z), std::abs(q.w)});
  // Quat's constructor takes w first, while the array c below runs x, y, z, w; keep the two orders
  // apart when editing.
  if (largest > 0 && std::isfinite(largest)) q = Quat(q.w / largest, q.x / largest, q.y / largest, q.z / largest);
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // Written as a negated comparison so that a NaN length takes this branch too. An all-zero
  // rotation, which the scaling above skips, also becomes the identity.
  if (!(len > 1e-6f)) q = Quat(1, 0, 0, 0), len = 1;
  float c[4] = {q.x / len, q.y / len, q.z / len, q.w / len};
  int big = 0;
  for (int i = 1; i < 4; ++i)
    if (std::abs(c[i]) > std::abs(c[big])) big = i;
  // q and -q are the same rotation, so the signs are flipped where needed to make the largest
  // component positive; the reader can then take the positive root. With x = 0.6 and w = -0.8,
  // index 3 is sent with x as -0.6.
  const float sign = c[big] < 0 ? -1.0f : 1.0f;
  uint64_t packed = static_cast<uint64_t>(big);
  int shift = 2;
  for (int i = 0; i < 4; ++i) {
    if (i == big) continue;
    // A component that is not the largest cannot exceed 1/sqrt 2 in a unit rotation, or two
    // squares would add up to more than 1. The clamp absorbs rounding, which could otherwise push
    // the step out of its range.
    float v = std::clamp(c[i] * sign / kSmallest, -1.0f, 1.0f);
    // Maps -1, 0 and 1 to the steps 0, 16383 and 32766, which fit in 15 bits. The index lies in
    // bits 0 and 1, the three components start at bits 2, 17 and 32, and bit 47 stays clear.
    packed |= static_cast<uint64_t>(std::lround((v * 0.5f + 0.5f) * kSteps)) << shift;
    shift += 15;
  }
  for (int i = 0; i < 6; ++i) w.U8(static_cast<uint8_t>(packed >> (8 * i)));
}

bool SmallRot(WireReader& r, Quat& q) {
  uint64_t packed = 0;
  for (int i = 0; i < 6; ++i) {
    uint8_t b = 0;
    if (!r.U8(b)) return false;
    packed |= static_cast<uint64_t>(b) << (8 * i);
  }
  // Two bits and three times fifteen make 47, so the last of the 48 bits must be zero.
  if (packed >> 47) return r.Fail("a rotation with bits past its end");
  const int big = static_cast<int>(packed & 3);
  float c[4];
  float sum = 0;
  int shift = 2;
  for (int i = 0; i < 4; ++i) {
    if (i == big) continue;
    float v = static_cast<float>((packed >> shift) & 0x7fff) / kSteps * 2.0f - 1.0f;
    c[i] = v * kSmallest;
    sum += c[i] * c[i];
    shift += 15;
  }
  // The three components can add up to more than 1, by rounding or because a peer sent large ones:
  // three near 1/sqrt 2 give about 1.5. Without the floor of 0 the root would be NaN.
  c[big] = std::sqrt(std::max(0.0f, 1.0f - sum));
  q = Quat(c[3], c[0], c[1], c[2]);
  return true;
}

// Strings, ints and rotations have shorter payloads here than in WriteValue; the others must stay
// identical to it, because ReadCompactValue reads them with ReadValueAfterTag.
void WriteCompactValue(WireWriter& w, const Value& v) {
  w.U8(static_cast<uint8_t>(TypeOfValue(v)));
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) {
          Varint(w, x.size());
          for (char ch : x) w.U8(static_cast<uint8_t>(ch));
        } else if constexpr (std::is_same_v<T, int32_t>) {
          Zigzag(w, x);
        } else if constexpr (std::is_same_v<T, float>) {
          w.F32(x);
        } else if constexpr (std::is_same_v<T, bool>) {
          w.U8(x ? 1 : 0);
        } else if constexpr (std::is_same_v<T, Vec3>) {
          w.Vec(x);
        } else if constexpr (std::is_same_v<T, Quat>) {
          SmallRot(w, x);
        }
      },
      v);
}

bool ReadCompactValue(WireReader& r, Value& out) {
  uint8_t tag = 0;
  if (!r.U8(tag)) return false;
  switch (static_cast<ValueType>(tag)) {
    case ValueType::String: {
      uint64_t n = 0;
      if (!Varint(r, n, kMaxStringBytes)) return false;
      // Tested before the string is allocated, so a short packet cannot claim a long one. It also
      // guarantees the bytes for the loop below, which is why the loop ignores the result of U8.
      if (r.remaining() < n) return r.Fail("truncated string");
      std::string s(n, '\0');
      for (char& ch : s) {
        uint8_t b = 0;
        r.U8(b);
        ch = static_cast<char>(b);
      }
      out = std::move(s);
      return true;
    }
    case ValueType::Int: {
      int32_t i = 0;
      if (!Zigzag(r, i)) return false;
      out = i;
      return true;
    }
    case ValueType::Rotation: {
      Quat q;
      if (!SmallRot(r, q)) return false;
      out = q;
      return true;
    }
    default: return ReadValueAfterTag(r, tag, out);
  }
}

// The order of the writes is the format, and DecodeCall has to read in step with it. A declared
// call on view 5 with prefix 0 and origin 0, not aimed at a single peer, takes ten bytes up to the
// timestamp.
void EncodeCall(WireWriter& w, int32_t prefix, const RpcMsg& m) {
  w.U8(kCallTag);
  Zigzag(w, prefix);
  Zigzag(w, m.origin);
  Zigzag(w, m.viewID);
  w.U8(m.target);
  // For other targets the field is left out, and the reader keeps RpcMsg's default of -1.
  if (m.target == kToPeer) Zigzag(w, m.targetPeer);
  if (uint32_t id = CallNames::IdOf(m.name)) {
    w.U8(1);
    w.U32(id);
  } else {
    w.U8(0);
    Varint(w, m.name.size());
    for (char ch : m.name) w.U8(static_cast<uint8_t>(ch));
  }
  // Whole milliseconds: 12.3456 s is sent as 12346 and read as 12.346. Negative times become 0,
  // and the upper clamp matches the limit DecodeCall sets, so a clamped time is still accepted.
  Varint(w, static_cast<uint64_t>(std::llround(std::clamp(m.timestamp, 0.0, 1.0e12) * 1000.0)));
  Varint(w, m.args.size());
  for (const Value& v : m.args) WriteCompactValue(w, v);
}

// Decode has already consumed the tag byte. A path that returns false must have left its error in
// r, because Decode judges by r.ok() and not by this result.
bool DecodeCall(WireReader& r, Packet& p) {
  RpcMsg m;
  uint8_t named = 0;
  // The chain stops at the first failed read. The r.ok() tests below then keep fields still at
  // their defaults from being judged.
  Zigzag(r, p.levelPrefix) && Zigzag(r, m.origin) && Zigzag(r, m.viewID) && r.U8(m.target);
  if (r.ok() && m.target > kToPeer) return r.Fail(fmt::format("unknown call target {}", m.target));
  if (r.ok() && m.target == kToPeer) Zigzag(r, m.targetPeer);
  if (!r.U8(named)) return false;
  if (named == 1) {
    uint32_t id = 0;
    if (!r.U32(id)) return false;
    // An id means something only where the same name is declared, so both ends need the component
    // type that declares the call. A name sent as text has no such condition here.
    if (!CallNames::NameOf(id, m.name)) return r.Fail(fmt::format("call {:08x} is not declared by any component type", id));
  } else if (named == 0) {
    uint64_t n = 0;
    if (!Varint(r, n, kMaxNameBytes)) return false;
    if (n == 0) return r.Fail("call without a name");
    if (r.remaining() < n) return r.Fail("truncated call name");
    m.name.resize(n);
    for (char& ch : m.name) {
      uint8_t b = 0;
      r.U8(b);
      ch = static_cast<char>(b);
    }
  } else {
    return r.Fail("bad call name flag");
  }
  uint64_t ms = 0, argc = 0;
  // The first limit is 1e12 seconds in milliseconds. The count is limited before the resize below,
  // so a packet cannot ask for a huge argument list.
  if (!Varint(r, ms, 1000ull * 1000000000000ull) || !Varint(r, argc, kMaxArgs)) return false;
  m.timestamp = static_cast<double>(ms) / 1000.0;
  m.args.resize(argc);
  for (Value& v : m.args)
    if (!ReadCompactValue(r, v)) return false;
  p.message = std::move(m);
  return true;
}

// The fields of a message in order, each in the wire form of its type.
void PutField(WireWriter& w, uint8_t v) { w.U8(v); }
void PutField(WireWriter& w, uint16_t v) { w.U16(v); }
void PutField(WireWriter& w, int32_t v) { w.I32(v); }
void PutField(WireWriter& w, double v) { w.F64(v); }
void PutField(WireWriter& w, const std::string& v) { w.String(v); }
void PutField(WireWriter& w, const Vec3& v) { w.Vec(v); }
void PutField(WireWriter& w, const Quat& v) { w.Rot(v); }
// The fold over the comma runs left to right, so the order of the arguments is the order on the
// wire. Their static types choose the PutField overload and with it the width, which is why
// callers cast counts to uint16_t.
template <class... Fields>
void Put(WireWriter& w, const Fields&... fields) {
  (PutField(w, fields), ...);
}

// The header of every message but the compact call: 'G' 'N' version kind levelPrefix.
void WriteHeader(WireWriter& w, MessageKind kind, int32_t levelPrefix) {
  // The braces matter: a plain 'G' is a char, which would promote to int and go out as four bytes.
  Put(w, uint8_t{'G'}, uint8_t{'N'}, kWireVersion, static_cast<uint8_t>(kind), levelPrefix);
}

// Which kind each message is on the wire.
template <class T>
constexpr MessageKind KindOf() {
  if constexpr (std::is_same_v<T, WelcomeMsg>) return MessageKind::Welcome;
  else if constexpr (std::is_same_v<T, RpcMsg>) return MessageKind::Rpc;
  else if constexpr (std::is_same_v<T, InstantiateMsg>) return MessageKind::Instantiate;
  else if constexpr (std::is_same_v<T, DestroyMsg>) return MessageKind::Destroy;
  else {
    // A type added to Message without a branch of its own stops the build here instead of going
    // out labelled as Authority.
    static_assert(std::is_same_v<T, AuthorityMsg>, "every message kind has its MessageKind");
    return MessageKind::Authority;
  }
}

}  // namespace

// Reports the first problem found and counts arguments from 1. Passing says nothing about the
// total: 256 strings of 64 KiB pass one by one, yet far exceed the 256 KiB of a packet.
std::string CheckArgs(std::span<const Value> args) {
  if (args.size() > kMaxArgs) return fmt::format("{} arguments exceed the limit of {}", args.size(), kMaxArgs);
  for (size_t i = 0; i < args.size(); ++i) {
    const Value& v = args[i];
    if (std::holds_alternative<std::monostate>(v)) return fmt::format("argument {} is empty", i + 1);
    if (auto* s = std::get_if<std::string>(&v); s && s->size() > kMaxStringBytes)
      return fmt::format("argument {} is a string of {} bytes, more than {}", i + 1, s->size(), kMaxStringBytes);
    if (auto* f = std::get_if<float>(&v); f && !std::isfinite(*f)) return fmt::format("argument {} is NaN or infinite", i + 1);
    if (auto* p = std::get_if<Vec3>(&v); p && !Finite(*p)) return fmt::format("argument {} is NaN or infinite", i + 1);
    if (auto* q = std::get_if<Quat>(&v); q && !Finite(*q)) return fmt::format("argument {} is NaN or infinite", i + 1);
  }
  return {};
}

std::vector<uint8_t> Encode(const Packet& p) {
  WireWriter w;
  // Calls leave before any header is written, so their first byte is kCallTag and not 'G'; Decode
  // tells the two forms apart by that byte.
  if (const auto* call = std::get_if<RpcMsg>(&p.message)) {
    EncodeCall(w, p.levelPrefix, *call);
    return w.Take();
  }
  std::visit(
      [&](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        WriteHeader(w, KindOf<T>(), p.levelPrefix);
        if constexpr (std::is_same_v<T, WelcomeMsg>) {
          Put(w, m.peer, m.hostTime);
        } else if constexpr (std::is_same_v<T, RpcMsg>) {
          Put(w, m.origin, m.viewID, m.target, m.targetPeer, m.name, m.timestamp, static_cast<uint16_t>(m.args.size()));
          for (const Value& v : m.args) WriteValue(w, v);
        } else if constexpr (std::is_same_v<T, InstantiateMsg>) {
          // The count goes last of the fixed fields, directly before the ids, because the reader
          // sizes its vector from it.
          Put(w, m.origin, m.group, m.templateName, m.position, m.rotation, m.timestamp, static_cast<uint16_t>(m.viewIDs.size()));
          for (int32_t id : m.viewIDs) w.I32(id);
        } else if constexpr (std::is_same_v<T, DestroyMsg>) {
          Put(w, m.origin, m.viewID);
        } else {
          Put(w, m.viewID, m.authority);
        }
      },
      p.message);
  return w.Take();
}

// On failure `out` is left as it was: both forms are built in a local packet and moved over at the
// end.
bool Decode(std::span<const uint8_t> bytes, Packet& out, std::string& error) {
  if (bytes.size() > kMaxPacketBytes) {
    error = fmt::format("packet of {} bytes exceeds the limit of {}", bytes.size(), kMaxPacketBytes);
    return false;
  }
  WireReader r(bytes);
  if (!bytes.empty() && bytes[0] == kCallTag) {
    uint8_t tag = 0;
    r.U8(tag);
    Packet p;
    if (DecodeCall(r, p) && !r.atEnd()) r.Fail(fmt::format("{} bytes left over after the message", r.remaining()));
    if (!r.ok()) {
      error = r.error();
      return false;
    }
    out = std::move(p);
    return true;
  }
  uint8_t g = 0, n = 0, version = 0, kind = 0;
  int32_t prefix = 0;
  r.U8(g) && r.U8(n) && r.U8(version) && r.U8(kind) && r.I32(prefix);
  // The tests run from the outside in, and each one only while the reader is still good, so the
  // reason given is the first thing wrong: a foreign packet is not reported as a wrong version.
  if (r.ok() && (g != 'G' || n != 'N')) r.Fail("not a game packet");
  if (r.ok() && version != kWireVersion) r.Fail(fmt::format("wire version {} (this build speaks {})", version, kWireVersion));
  Packet p;
  p.levelPrefix = prefix;
  if (r.ok()) {
    switch (static_cast<MessageKind>(kind)) {
      case MessageKind::Welcome: {
        WelcomeMsg m;
        r.I32(m.peer) && r.F64(m.hostTime);
        // 0 is refused here, while Authority below accepts it and turns away negative peers only.
        if (r.ok() && m.peer <= 0) r.Fail(fmt::format("welcome names peer {}", m.peer));
        p.message = m;
        break;
      }
      case MessageKind::Rpc: {
        RpcMsg m;
        uint16_t argc = 0;
        r.I32(m.origin) && r.I32(m.viewID) && r.U8(m.target) && r.I32(m.targetPeer) && r.String(m.name, kMaxNameBytes) &&
            r.F64(m.timestamp) && r.U16(argc);
        if (r.ok() && m.target > kToPeer) r.Fail(fmt::format("unknown call target {}", m.target));
        if (r.ok() && m.name.empty()) r.Fail("call without a name");
        if (r.ok() && argc > kMaxArgs) r.Fail(fmt::format("{} arguments exceed the limit of {}", argc, kMaxArgs));
        // After any failure the list stays empty and the loop does not run, so a count of up to
        // 65535 is not allocated before it has passed the limit.
        m.args.resize(r.ok() ? argc : 0);
        for (Value& v : m.args)
          if (!ReadValue(r, v)) break;
        // A message cut short by a failed read may be stored here; the r.ok() test after the
        // switch refuses the packet before it reaches the caller.
        p.message = std::move(m);
        break;
      }
      case MessageKind::Instantiate: {
        InstantiateMsg m;
        uint16_t count = 0;
        r.I32(m.origin) && r.I32(m.group) && r.String(m.templateName, kMaxNameBytes) && r.Vec(m.position) && r.Rot(m.rotation) &&
            r.F64(m.timestamp) && r.U16(count);
        if (r.ok() && m.templateName.empty()) r.Fail("creation without a template name");
        if (r.ok() && count > kMaxViewsPerCreation)
          r.Fail(fmt::format("{} network views exceed the limit of {}", count, kMaxViewsPerCreation));
        // Sized to 0 after a failure, as with the arguments of a call, so the loop reads nothing
        // more.
        m.viewIDs.resize(r.ok() ? count : 0);
        for (int32_t& id : m.viewIDs)
          if (!r.I32(id)) break;
        p.message = std::move(m);
        break;
      }
      case MessageKind::Destroy: {
        DestroyMsg m;
        r.I32(m.origin) && r.I32(m.viewID);
        p.message = m;
        break;
      }
      case MessageKind::Authority: {
        AuthorityMsg m;
        r.I32(m.viewID) && r.I32(m.authority);
        if (r.ok() && m.authority < 0) r.Fail(fmt::format("authority names peer {}", m.authority));
        p.message = m;
        break;
      }
      default: r.Fail(fmt::format("unknown message kind {}", kind));
    }
  }
  // Holds each kind to its exact length. A Destroy is 8 bytes of header and 8 of fields, so a 17th
  // byte gets it refused.
  if (r.ok() && !r.atEnd()) r.Fail(fmt::format("{} bytes left over after the message", r.remaining()));
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  out = std::move(p);
  return true;
}

}  // namespace gorrim::net
