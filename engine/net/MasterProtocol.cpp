/*
 * Turns a Message into the bytes of one datagram and back. Encode and Decode are mirrored switches
 * over the kind, so the field order in a case of one has to match the same case of the other. Both
 * go through small helpers for texts, ports, flags and entries; the reading ones return false on
 * failure, which lets a chain of && stop at the first bad field, while the reader keeps the error
 * for Decode to report at its end. EncodeList sits above Encode and splits a long list into
 * several datagrams.
 */
#include "engine/net/MasterProtocol.h"

#include <fmt/format.h>

#include "engine/net/WireReader.h"
#include "engine/net/WireWriter.h"

namespace gorrim::net::master {

namespace {

// Written into every header and demanded by Decode and LooksLikeMaster alike, so peers with
// different numbers ignore each other instead of misreading fields.
constexpr uint8_t kVersion = 2;

// The length takes one byte, so the text must be 255 bytes or shorter: 300 would be written as 44
// with 300 bytes after it. Callers cut first.
void Str(WireWriter& w, const std::string& s) {
  w.U8(static_cast<uint8_t>(s.size()));
  for (char c : s) w.U8(static_cast<uint8_t>(c));
}

bool Str(WireReader& r, std::string& s, size_t max) {
  uint8_t n = 0;
  if (!r.U8(n)) return false;
  // The limit is tested before the remaining bytes, so an over-long text is refused as such even
  // when it is also truncated.
  if (n > max) return r.Fail(fmt::format("a text of {} bytes exceeds {}", n, max));
  if (r.remaining() < n) return r.Fail("truncated text");
  s.clear();
  for (uint8_t i = 0; i < n; ++i) {
    uint8_t c = 0;
    // The result needs no test: the check on remaining() above already covers all n bytes.
    r.U8(c);
    s.push_back(static_cast<char>(c));
  }
  return true;
}

bool Port(WireReader& r, int& port) {
  uint16_t p = 0;
  if (!r.U16(p)) return false;
  port = p;
  return true;
}

// Leaves out gameType, which the asking client already knows from its own request. The texts are
// written as they are, so they must have been cut before, as EncodeList does.
void WriteEntry(WireWriter& w, const Entry& e) {
  Str(w, e.gameName);
  Str(w, e.comment);
  Str(w, e.ip);
  w.U16(static_cast<uint16_t>(e.port));
  w.I32(e.players);
  w.I32(e.limit);
  w.U8(e.useNat ? 1 : 0);
  Str(w, e.guid);
}

bool Flag(WireReader& r, bool& v) {
  uint8_t b = 0;
  if (!r.U8(b)) return false;
  if (b > 1) return r.Fail("a flag is neither 0 nor 1");
  v = b == 1;
  return true;
}

bool ReadEntry(WireReader& r, Entry& e) {
  // && runs left to right, so this order is the wire order and must stay that of WriteEntry.
  return Str(r, e.gameName, kMaxNameBytes) && Str(r, e.comment, kMaxCommentBytes) && Str(r, e.ip, kMaxIpBytes) &&
         Port(r, e.port) && r.I32(e.players) && r.I32(e.limit) && Flag(r, e.useNat) && Str(r, e.guid, kMaxGuidBytes);
}

// Texts are cut to their limits when written, so an encoder never makes a datagram its own
// decoder refuses.
std::string Cut(const std::string& s, size_t max) { return s.size() > max ? s.substr(0, max) : s; }

void Header(WireWriter& w, Kind k) {
  w.U8('G');
  w.U8('M');
  w.U8(kVersion);
  w.U8(static_cast<uint8_t>(k));
}

}  // namespace

// Looks at the first three bytes and the length only; an unknown kind passes here and is refused
// by Decode.
bool LooksLikeMaster(std::span<const uint8_t> bytes) {
  return bytes.size() >= 4 && bytes[0] == 'G' && bytes[1] == 'M' && bytes[2] == kVersion;
}

std::vector<uint8_t> Encode(const Message& m) {
  WireWriter w;
  Header(w, m.kind);
  switch (m.kind) {
    case Kind::Punch: break;
    case Kind::Hello:  // padded to the size of its answer
      // Header 4 + 8 = 12 bytes, the same as a Challenge.
      w.U64(0);
      break;
    case Kind::Challenge: w.U64(m.token); break;
    case Kind::Register:
      w.U64(m.token);
      Str(w, Cut(m.entry.gameType, kMaxTypeBytes));
      Str(w, Cut(m.entry.gameName, kMaxNameBytes));
      Str(w, Cut(m.entry.comment, kMaxCommentBytes));
      w.U16(static_cast<uint16_t>(m.entry.port));
      w.I32(m.entry.players);
      w.I32(m.entry.limit);
      // useNat decides first: without it the byte is 0 whatever nat says. With it, a nat left at
      // None is sent as Mapped, because Decode derives useNat from a byte other than 0.
      w.U8(static_cast<uint8_t>(!m.entry.useNat ? Nat::None : m.nat == Nat::None ? Nat::Mapped : m.nat));
      break;
    case Kind::Registered:
      w.U16(static_cast<uint16_t>(m.refreshSeconds));
      Str(w, Cut(m.ip, kMaxIpBytes));
      w.U16(static_cast<uint16_t>(m.port));
      break;
    case Kind::Probe:  // padded to the size of its answer
      // 4 + 24 = 28 bytes. A ProbeReply takes 4 + 1 + 2 plus the address text, so a 15-character
      // address gives 22.
      w.U64(0);
      w.U64(0);
      w.U64(0);
      break;
    case Kind::ProbeReply:
      Str(w, Cut(m.ip, kMaxIpBytes));
      w.U16(static_cast<uint16_t>(m.port));
      break;
    case Kind::Unregister:
      w.U64(m.token);
      w.U16(static_cast<uint16_t>(m.port));
      break;
    case Kind::ListRequest:
      w.U64(m.token);
      Str(w, Cut(m.gameType, kMaxTypeBytes));
      break;
    case Kind::List:
      w.U16(static_cast<uint16_t>(m.total));
      w.U16(static_cast<uint16_t>(m.first));
      w.U16(static_cast<uint16_t>(m.entries.size()));
      for (const Entry& e : m.entries) WriteEntry(w, e);
      break;
    case Kind::Refused: w.U8(static_cast<uint8_t>(m.refusal)); break;
    case Kind::Introduce:
      w.U64(m.token);
      Str(w, Cut(m.ip, kMaxIpBytes));
      w.U16(static_cast<uint16_t>(m.port));
      break;
    case Kind::PunchRequest:
      Str(w, Cut(m.ip, kMaxIpBytes));
      w.U16(static_cast<uint16_t>(m.port));
      break;
    case Kind::Introduction:
      // ok wins over nat: 1 is success, 2 names the NAT as the reason, 0 is any other failure.
      w.U8(m.ok ? 1 : m.nat == Nat::PerDestination ? 2 : 0);
      Str(w, Cut(m.ip, kMaxIpBytes));
      w.U16(static_cast<uint16_t>(m.port));
      break;
  }
  return w.Take();
}

std::vector<std::vector<uint8_t>> EncodeList(const std::vector<Entry>& entries) {
  std::vector<std::vector<uint8_t>> out;
  Message m;
  m.kind = Kind::List;
  // The counts are 16 bits wide on the wire, so entries past 65535 are not sent.
  m.total = static_cast<int>(std::min<size_t>(entries.size(), 65535));
  size_t i = 0;
  // Runs at least once, so an empty directory still yields one datagram with total 0, which tells
  // the client that the list is complete.
  do {
    m.first = static_cast<int>(i);
    m.entries.clear();
    // Header 4 plus total, first and count at 2 bytes each.
    size_t bytes = 10;
    while (i < static_cast<size_t>(m.total)) {
      Entry e = entries[i];
      e.gameName = Cut(e.gameName, kMaxNameBytes);
      e.comment = Cut(e.comment, kMaxCommentBytes);
      e.ip = Cut(e.ip, kMaxIpBytes);
      e.guid = Cut(e.guid, kMaxGuidBytes);
      // Four length bytes, the texts, then port, players, limit and flag. The largest entry is 4 +
      // 352 + 11 = 367 bytes.
      size_t size = 4 + e.gameName.size() + e.comment.size() + e.ip.size() + e.guid.size() + 2 + 4 + 4 + 1;
      // The first entry of a datagram is taken unconditionally, so the loop always advances. With
      // entries of 367 bytes, three make 1111 and a fourth would make 1478, so it opens the next
      // datagram.
      if (!m.entries.empty() && bytes + size > kListDatagramBytes) break;
      bytes += size;
      m.entries.push_back(std::move(e));
      ++i;
    }
    out.push_back(Encode(m));
  } while (i < static_cast<size_t>(m.total));
  return out;
}

bool Decode(std::span<const uint8_t> bytes, Message& out, std::string& error) {
  if (bytes.size() > kMaxDatagramBytes) {
    error = "datagram too long";
    return false;
  }
  WireReader r(bytes);
  uint8_t g = 0, mm = 0, version = 0, kind = 0;
  r.U8(g);
  r.U8(mm);
  r.U8(version);
  r.U8(kind);
  // A datagram shorter than four bytes fails through r.ok(), so the reads above need no tests of
  // their own.
  if (!r.ok() || g != 'G' || mm != 'M' || version != kVersion) {
    error = "not a master-server datagram";
    return false;
  }
  // Filled apart from out, which stays untouched when anything is refused.
  Message m;
  m.kind = static_cast<Kind>(kind);
  switch (m.kind) {
    case Kind::Punch: break;
    case Kind::Hello: {
      uint64_t padding = 0;
      r.U64(padding);
      break;
    }
    case Kind::Challenge: r.U64(m.token); break;
    case Kind::Register: {
      uint8_t nat = 0;
      r.U64(m.token) && Str(r, m.entry.gameType, kMaxTypeBytes) && Str(r, m.entry.gameName, kMaxNameBytes) &&
          Str(r, m.entry.comment, kMaxCommentBytes) && Port(r, m.entry.port) && r.I32(m.entry.players) && r.I32(m.entry.limit) &&
          r.U8(nat);
      if (nat > 2) r.Fail("unknown NAT kind");
      m.nat = static_cast<Nat>(nat);
      m.entry.useNat = nat != 0;
      break;
    }
    case Kind::Registered: {
      uint16_t s = 0;
      r.U16(s) && Str(r, m.ip, kMaxIpBytes) && Port(r, m.port);
      m.refreshSeconds = s;
      break;
    }
    case Kind::Probe: {
      uint64_t padding = 0;
      r.U64(padding) && r.U64(padding) && r.U64(padding);
      break;
    }
    case Kind::ProbeReply: Str(r, m.ip, kMaxIpBytes) && Port(r, m.port); break;
    case Kind::Unregister: r.U64(m.token) && Port(r, m.port); break;
    case Kind::ListRequest: r.U64(m.token) && Str(r, m.gameType, kMaxTypeBytes); break;
    case Kind::List: {
      uint16_t total = 0, first = 0, count = 0;
      r.U16(total) && r.U16(first) && r.U16(count);
      m.total = total;
      m.first = first;
      // The sum is computed as int and cannot wrap at 65535.
      if (r.ok() && (first + count > total)) r.Fail("a list part runs past its total");
      for (uint16_t i = 0; r.ok() && i < count; ++i) {
        Entry e;
        if (ReadEntry(r, e)) m.entries.push_back(std::move(e));
      }
      break;
    }
    case Kind::Refused: {
      uint8_t why = 0;
      r.U8(why);
      if (r.ok() && (why < 1 || why > 4)) r.Fail("unknown refusal");
      m.refusal = static_cast<Refusal>(why);
      break;
    }
    case Kind::Introduce: r.U64(m.token) && Str(r, m.ip, kMaxIpBytes) && Port(r, m.port); break;
    case Kind::PunchRequest: Str(r, m.ip, kMaxIpBytes) && Port(r, m.port); break;
    case Kind::Introduction: {
      uint8_t outcome = 0;
      r.U8(outcome) && Str(r, m.ip, kMaxIpBytes) && Port(r, m.port);
      if (r.ok() && outcome > 2) r.Fail("unknown introduction outcome");
      m.ok = outcome == 1;
      m.nat = outcome == 2 ? Nat::PerDestination : Nat::None;
      break;
    }
    default: error = fmt::format("unknown kind {}", kind); return false;
  }
  // A longer datagram than its kind needs is refused too, so a Punch must be exactly its header.
  if (r.ok() && !r.atEnd()) r.Fail("bytes left over");
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  out = std::move(m);
  return true;
}

}  // namespace gorrim::net::master
