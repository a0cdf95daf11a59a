#pragma once
// The directory a master server keeps: hosted games by game type, registered, refreshed and
// withdrawn by their hosts, and listed to clients. It knows nothing of sockets: the program
// (apps/gorrim-master) hands it each datagram with its source and sends what it answers.
//
// - Every request but Hello must carry the token handed to its source address and port
//   (MasterProtocol.h); others get a Refused(BadToken) no larger than what they sent.
// - An entry lists the address the registration came from, never an address it claims.
// - An entry that is not refreshed within `expireSeconds` goes.
// - Each source address may make `burst` requests at once and `perSecond` more every
//   second; the rest is dropped, and the drops are logged at most once per address a second.
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/MasterProtocol.h"

namespace gorrim::net {

class MasterDirectory {
 public:
  struct Settings {
    double expireSeconds = 30;
    double tokenSeconds = 120;
    double burst = 20;
    double perSecond = 10;
    size_t maxEntries = 4096;
    size_t maxEntriesPerAddress = 16;
    size_t maxTokens = 65536;
  };
  struct Datagram {
    std::string ip;
    int port = 0;
    std::vector<uint8_t> bytes;
  };
  using LogFn = std::function<void(const std::string&)>;

  explicit MasterDirectory(Settings s, LogFn log = {});

  // One datagram from ip:port at time `now` (seconds); answers are appended to `out`.
  void Receive(const std::string& ip, int port, std::span<const uint8_t> bytes, double now, std::vector<Datagram>& out);
  // One datagram that reached the probe port (the master's port + 1): a Probe is answered
  // with the address it came from, anything else is dropped.
  void ReceiveProbe(const std::string& ip, int port, std::span<const uint8_t> bytes, double now, std::vector<Datagram>& out);
  // Withdraws the entries whose hosts stopped refreshing, and forgets old tokens.
  void Expire(double now);

  std::vector<master::Entry> List(const std::string& gameType) const;
  size_t size() const { return entries_.size(); }
  // How often a host should refresh: a third of the expiry, at least one second.
  int refreshSeconds() const;

 private:
  struct Stored {
    master::Entry entry;
    int sourcePort = 0;  // where its registrations come from: the host's public game socket when it
                         // registers through it
    double refreshed = 0;
    master::Nat nat = master::Nat::None;
  };
  struct Token {
    uint64_t value = 0;
    double issued = 0;
  };
  struct Bucket {
    double level = 0;
    double at = 0;
    int dropped = 0;
    double lastLog = -1e9;
  };
  using Key = std::pair<std::string, int>;

  bool Allowed(const std::string& ip, double now);
  bool TokenValid(const std::string& ip, int port, uint64_t token, double now) const;
  void Log(const std::string& line) {
    if (log_) log_(line);
  }

  Settings settings_;
  LogFn log_;
  std::mt19937_64 rng_;
  std::map<Key, Stored> entries_;  // by (address, game port)
  std::map<Key, Token> tokens_;    // by source (address, port)
  std::map<std::string, Bucket> buckets_;
};

}  // namespace gorrim::net
