#include "engine/net/NetMessage.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/net/WireReader.h"
#include "engine/net/WireWriter.h"

namespace gorrim::net {
namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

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

bool ReadValue(WireReader& r, Value& out) {
  uint8_t tag = 0;
  if (!r.U8(tag)) return false;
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
    default:
      return r.Fail(fmt::format("unknown argument tag {}", tag));
  }
}

}  // namespace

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
  w.U8('G');
  w.U8('N');
  w.U8(kWireVersion);
  std::visit(
      [&](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, WelcomeMsg>) {
          w.U8(static_cast<uint8_t>(MessageKind::Welcome));
          w.I32(p.levelPrefix);
          w.I32(m.peer);
          w.F64(m.hostTime);
        } else if constexpr (std::is_same_v<T, RpcMsg>) {
          w.U8(static_cast<uint8_t>(MessageKind::Rpc));
          w.I32(p.levelPrefix);
          w.I32(m.origin);
          w.I32(m.viewID);
          w.U8(m.target);
          w.I32(m.targetPeer);
          w.String(m.name);
          w.F64(m.timestamp);
          w.U16(static_cast<uint16_t>(m.args.size()));
          for (const Value& v : m.args) WriteValue(w, v);
        } else if constexpr (std::is_same_v<T, InstantiateMsg>) {
          w.U8(static_cast<uint8_t>(MessageKind::Instantiate));
          w.I32(p.levelPrefix);
          w.I32(m.origin);
          w.I32(m.group);
          w.String(m.templateName);
          w.Vec(m.position);
          w.Rot(m.rotation);
          w.F64(m.timestamp);
          w.U16(static_cast<uint16_t>(m.viewIDs.size()));
          for (int32_t id : m.viewIDs) w.I32(id);
        } else {
          w.U8(static_cast<uint8_t>(MessageKind::Destroy));
          w.I32(p.levelPrefix);
          w.I32(m.origin);
          w.I32(m.viewID);
        }
      },
      p.message);
  return w.Take();
}

bool Decode(std::span<const uint8_t> bytes, Packet& out, std::string& error) {
  if (bytes.size() > kMaxPacketBytes) {
    error = fmt::format("packet of {} bytes exceeds the limit of {}", bytes.size(), kMaxPacketBytes);
    return false;
  }
  WireReader r(bytes);
  uint8_t g = 0, n = 0, version = 0, kind = 0;
  int32_t prefix = 0;
  r.U8(g) && r.U8(n) && r.U8(version) && r.U8(kind) && r.I32(prefix);
  if (r.ok() && (g != 'G' || n != 'N')) r.Fail("not a game packet");
  if (r.ok() && version != kWireVersion) r.Fail(fmt::format("wire version {} (this build speaks {})", version, kWireVersion));
  Packet p;
  p.levelPrefix = prefix;
  if (r.ok()) {
    switch (static_cast<MessageKind>(kind)) {
      case MessageKind::Welcome: {
        WelcomeMsg m;
        r.I32(m.peer) && r.F64(m.hostTime);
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
        m.args.resize(r.ok() ? argc : 0);
        for (Value& v : m.args)
          if (!ReadValue(r, v)) break;
        p.message = std::move(m);
        break;
      }
      case MessageKind::Instantiate: {
        InstantiateMsg m;
        uint16_t count = 0;
        r.I32(m.origin) && r.I32(m.group) && r.String(m.templateName, kMaxNameBytes) && r.Vec(m.position) &&
            r.Rot(m.rotation) && r.F64(m.timestamp) && r.U16(count);
        if (r.ok() && m.templateName.empty()) r.Fail("creation without a template name");
        if (r.ok() && count > kMaxViewsPerCreation)
          r.Fail(fmt::format("{} network views exceed the limit of {}", count, kMaxViewsPerCreation));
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
      default:
        r.Fail(fmt::format("unknown message kind {}", kind));
    }
  }
  if (r.ok() && !r.atEnd()) r.Fail(fmt::format("{} bytes left over after the message", r.remaining()));
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  out = std::move(p);
  return true;
}

}  // namespace gorrim::net
