/*
 * Runs a game directory without touching a socket: Receive and ReceiveProbe take one datagram with
 * its source address and append any replies, each with its destination, to `out`. A datagram first
 * pays from its address's rate bucket and is then decoded; directory requests also need a token
 * that Hello issued to the same address and port. Register fills the entries that ListRequest and
 * Introduce read. Ages are differences of the `now` passed in, so all calls need one clock that
 * does not run backwards, and Expire must be called regularly to drop silent hosts.
 */
#include "engine/net/MasterDirectory.h"

#include <fmt/format.h>

#include <algorithm>

namespace gorrim::net {

// master::Message stays qualified: net::Message (NetMessage.h) is the game's own message, and
// both are in sight when the library's files are compiled together.
using namespace master;

namespace {

master::Message Refuse(Refusal why) {
  master::Message m;
  m.kind = Kind::Refused;
  m.refusal = why;
  return m;
}

}  // namespace

MasterDirectory::MasterDirectory(Settings s, LogFn log) : settings_(s), log_(std::move(log)) {
  std::random_device rd;
  // Each draw fills one half of the 64-bit seed.
  rng_.seed((static_cast<uint64_t>(rd()) << 32) ^ rd());
}

// A third of the lifetime gives a host about three chances to refresh before it expires: 60 s
// gives 20. The floor of 1 keeps very short lifetimes from yielding 0.
int MasterDirectory::refreshSeconds() const { return std::max(1, static_cast<int>(settings_.expireSeconds / 3)); }

// Token bucket per IP address, shared by all its ports: a new address starts with a full burst,
// each datagram costs 1, and time refills it. At 5 a second, an empty bucket admits the next
// datagram after 0.2 s.
bool MasterDirectory::Allowed(const std::string& ip, double now) {
  if (buckets_.size() >= settings_.maxTokens && !buckets_.count(ip)) {
    // Forget the addresses that have been quiet long enough to be full again.
    std::erase_if(buckets_, [&](const auto& b) { return now - b.second.at > settings_.burst / settings_.perSecond; });
    // With the table still full of recently active addresses, a new address is refused rather than
    // letting memory grow.
    if (buckets_.size() >= settings_.maxTokens) return false;
  }
  Bucket& b = buckets_.try_emplace(ip, Bucket{settings_.burst, now}).first->second;
  b.level = std::min(settings_.burst, b.level + (now - b.at) * settings_.perSecond);
  b.at = now;
  if (b.level >= 1) {
    b.level -= 1;
    return true;
  }
  ++b.dropped;
  // Logs at most once a second per address; drops in between are added up and reported with the
  // next line.
  if (now - b.lastLog >= 1.0) {
    Log(fmt::format("Dropped {} request(s) from {}: more than {} a second", b.dropped, ip, settings_.perSecond));
    b.dropped = 0;
    b.lastLog = now;
  }
  return false;
}

// A token counts only from the address and port it was issued to, and its age runs from issue, not
// from last use. Zero stands for no token, which is why Hello never issues it.
bool MasterDirectory::TokenValid(const std::string& ip, int port, uint64_t token, double now) const {
  auto it = tokens_.find({ip, port});
  return token != 0 && it != tokens_.end() && it->second.value == token && now - it->second.issued <= settings_.tokenSeconds;
}

void MasterDirectory::Receive(const std::string& ip, int port, std::span<const uint8_t> bytes, double now,
                              std::vector<Datagram>& out) {
  if (!Allowed(ip, now)) return;
  master::Message m;
  std::string error;
  if (!Decode(bytes, m, error)) return;  // not ours, or broken: no answer at all
  auto answer = [&](const master::Message& reply) { out.push_back({ip, port, Encode(reply)}); };
  if (m.kind == Kind::Hello) {
    auto it = tokens_.find({ip, port});
    // A repeated Hello gets the same token back while it lives, without extending its life.
    if (it == tokens_.end() || now - it->second.issued > settings_.tokenSeconds) {
      // Expire may erase what `it` points to; `it` is assigned again below before it is read.
      if (tokens_.size() >= settings_.maxTokens) Expire(now);
      if (tokens_.size() >= settings_.maxTokens) return;
      uint64_t value = 0;
      while (value == 0) value = rng_();
      it = tokens_.insert_or_assign({ip, port}, Token{value, now}).first;
    }
    master::Message c;
    c.kind = Kind::Challenge;
    c.token = it->second.value;
    answer(c);
    return;
  }
  const bool asks =
      m.kind == Kind::Register || m.kind == Kind::Unregister || m.kind == Kind::ListRequest || m.kind == Kind::Introduce;
  if (!asks) return;  // answers and punches are not requests
  if (!TokenValid(ip, port, m.token, now)) {
    answer(Refuse(Refusal::BadToken));
    return;
  }
  switch (m.kind) {
    case Kind::Register: {
      Entry& e = m.entry;
      if (e.gameType.empty() || e.gameName.empty() || e.port <= 0 || e.players < 0 || e.limit < 0) {
        answer(Refuse(Refusal::BadRequest));
        return;
      }
      Key key{ip, e.port};
      auto it = entries_.find(key);
      if (it == entries_.end()) {
        // Only new entries are held to the limits, so a host can still refresh when the directory
        // is full.
        size_t mine = std::count_if(entries_.begin(), entries_.end(), [&](const auto& s) { return s.first.first == ip; });
        if (entries_.size() >= settings_.maxEntries || mine >= settings_.maxEntriesPerAddress) {
          answer(Refuse(Refusal::Full));
          return;
        }
        Log(fmt::format("Registered \"{}\" ({}) at {}:{}", e.gameName, e.gameType, ip, e.port));
      }
      // The address comes from the datagram, not from the message, so a host can list a game only
      // under the address it sends from.
      e.ip = ip;
      e.guid = fmt::format("{}:{}", ip, port);
      entries_[key] = Stored{e, port, now, m.nat};
      master::Message ok;
      ok.kind = Kind::Registered;
      ok.refreshSeconds = refreshSeconds();
      ok.ip = ip;  // where this registration came from: the host's public address
      ok.port = port;
      answer(ok);
      return;
    }
    case Kind::Unregister:
      // The key uses the sender's own address, so one address cannot remove another's game.
      // Nothing is answered, whether or not an entry was found.
      if (auto it = entries_.find({ip, m.port}); it != entries_.end()) {
        Log(fmt::format("Unregistered \"{}\" at {}:{}", it->second.entry.gameName, ip, m.port));
        entries_.erase(it);
      }
      return;
    case Kind::ListRequest:
      // One request may produce several datagrams, all sent to the asker.
      for (auto& bytesOut : EncodeList(List(m.gameType))) out.push_back({ip, port, std::move(bytesOut)});
      return;
    case Kind::Introduce: {
      auto it = entries_.find({m.ip, m.port});
      if (it == entries_.end()) {
        answer(Refuse(Refusal::NoSuchGame));
        return;
      }
      const Stored& host = it->second;
      master::Message intro;
      intro.kind = Kind::Introduction;
      intro.ip = host.entry.ip;
      // Checked before useNat, so such a host gets this answer whatever else it registered.
      if (host.nat == Nat::PerDestination) {
        // The port the host's NAT opened toward this server is not the one it would open
        // toward the client: punching cannot meet.
        intro.nat = Nat::PerDestination;
        intro.port = host.entry.port;
        answer(intro);
        return;
      }
      if (!host.entry.useNat || host.sourcePort != host.entry.port) {
        // The host registered from another socket than its game's: its NAT mapping for the
        // game is unknown, so only a direct connection can be tried.
        intro.ok = false;
        intro.port = host.entry.port;
        answer(intro);
        return;
      }
      master::Message punch;
      punch.kind = Kind::PunchRequest;
      punch.ip = ip;
      punch.port = port;
      // This one goes to the host, not to the asker: it names the client's public address while
      // the introduction names the host's, so both ends can send toward each other.
      out.push_back({host.entry.ip, host.sourcePort, Encode(punch)});
      intro.ok = true;
      intro.port = host.sourcePort;
      answer(intro);
      Log(fmt::format("Introduced {}:{} to \"{}\" at {}:{}", ip, port, host.entry.gameName, host.entry.ip, host.sourcePort));
      return;
    }
    default: return;
  }
}

void MasterDirectory::ReceiveProbe(const std::string& ip, int port, std::span<const uint8_t> bytes, double now,
                                   std::vector<Datagram>& out) {
  // Draws on the same bucket as Receive, but needs no token; the reply just tells the sender which
  // address and port it was seen from.
  if (!Allowed(ip, now)) return;
  master::Message m;
  std::string error;
  if (!Decode(bytes, m, error) || m.kind != Kind::Probe) return;
  master::Message reply;
  reply.kind = Kind::ProbeReply;
  reply.ip = ip;
  reply.port = port;
  out.push_back({ip, port, Encode(reply)});
}

void MasterDirectory::Expire(double now) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (now - it->second.refreshed > settings_.expireSeconds) {
      Log(fmt::format("Expired \"{}\" at {}:{}: no refresh for {} s", it->second.entry.gameName, it->first.first,
                      it->first.second, settings_.expireSeconds));
      // Erasing invalidates the iterator, so the loop continues from the one erase returns.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(tokens_, [&](const auto& t) { return now - t.second.issued > settings_.tokenSeconds; });
}

// Applies no age check: an entry is listed until Unregister or Expire removes it.
std::vector<Entry> MasterDirectory::List(const std::string& gameType) const {
  std::vector<Entry> out;
  for (const auto& [key, s] : entries_)
    if (s.entry.gameType == gameType) out.push_back(s.entry);
  return out;
}

}  // namespace gorrim::net
