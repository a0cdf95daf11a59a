#pragma once
// The datagrams between master-server clients and the master server (gorrim-master), one
// message per UDP datagram, little-endian:
//
//   header        'G' 'M' version(u8 = 2) kind(u8)
//   Hello       1  padding(u64 = 0)                       client -> master: ask for a token
//   Challenge   2  token(u64)                             master -> the address that asked
//   Register    3  token gameType gameName comment port(u16) players(i32) limit(i32) nat(u8)
//                  nat: 0 no NAT, 1 behind NAT, 2 behind NAT that maps per destination
//   Registered  4  refreshSeconds(u16) ip port(u16)       the entry is listed; refresh within;
//                                                         the address the master saw it from
//   Unregister  5  token port(u16)
//   ListRequest 6  token gameType
//   List        7  total(u16) first(u16) count(u16) { gameName comment ip port(u16) players
//                  limit useNat guid }*               one datagram of the answer, in order
//   Refused     8  reason(u8)                             see Refusal
//   Introduce   9  token ip port(u16)                     client: introduce me to that host
//   PunchRequest 10 ip port(u16)                          master -> host: a client at ip:port
//   Introduction 11 outcome(u8) ip port(u16)              master -> client: 1 the host's public
//                                                         address; 0 no introduction; 2 none,
//                                                         as the host's NAT maps per destination
//   Punch      12  (nothing)                              peer -> peer, opens the NAT mapping
//   Probe      13  padding(3 u64 = 0)                     host -> the master's probe port
//                                                         (its port + 1), no token needed
//   ProbeReply 14  ip port(u16)                           the address the probe came from
//   str = length(u8) bytes
//
// A token is handed out per source address and port, and every request but Hello must carry
// the token given to the address it comes from: an answer goes only to an address that has
// proved it receives what is sent to it, so a spoofed source cannot turn the master server
// into a flood of lists at a victim. Answers to a Hello or a Probe are no larger than it.
//
// The public-address probe: a host registering through its game socket learns from
// Registered where the master sees it, and from a Probe to the master's second port where
// a second destination sees it. Another address than its own means NAT; another port
// toward the second destination means a NAT that maps every destination apart (symmetric),
// which no introduction can get through: the host says so in its registration, and a client
// asking to be introduced is told.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gorrim::net::master {

enum class Kind : uint8_t {
  Hello = 1,
  Challenge = 2,
  Register = 3,
  Registered = 4,
  Unregister = 5,
  ListRequest = 6,
  List = 7,
  Refused = 8,
  Introduce = 9,
  PunchRequest = 10,
  Introduction = 11,
  Punch = 12,
  Probe = 13,
  ProbeReply = 14,
};

// How a host is reached (Register's nat byte).
enum class Nat : uint8_t {
  None = 0,            // not behind NAT, or not asking for introductions
  Mapped = 1,          // behind NAT; one public port for every destination, as far as known
  PerDestination = 2,  // behind NAT with a public port of its own for every destination
};

enum class Refusal : uint8_t {
  BadToken = 1,    // no token, or not the one given to this address: say Hello first
  BadRequest = 2,  // empty or over-long field
  Full = 3,        // the directory holds as many games as it may
  NoSuchGame = 4,  // Introduce: nothing registered at that address
};

inline constexpr size_t kMaxTypeBytes = 64;
inline constexpr size_t kMaxNameBytes = 128;
inline constexpr size_t kMaxCommentBytes = 128;
inline constexpr size_t kMaxIpBytes = 64;
inline constexpr size_t kMaxGuidBytes = 32;
// A List datagram stays below this size; longer answers take several.
inline constexpr size_t kListDatagramBytes = 1200;
inline constexpr size_t kMaxDatagramBytes = 1500;

struct Entry {
  std::string gameType;
  std::string gameName;
  std::string comment;
  std::string ip;
  int port = 0;
  int players = 0;
  int limit = 0;
  bool useNat = false;
  std::string guid;
};

// One datagram; the fields its kind uses are filled, the rest stay empty.
struct Message {
  Kind kind = Kind::Hello;
  uint64_t token = 0;
  Entry entry;           // Register (gameType, gameName, comment, port, players, limit, useNat)
  std::string gameType;  // ListRequest
  int port = 0;          // Unregister, Introduce, PunchRequest, Introduction
  std::string ip;        // Introduce, PunchRequest, Introduction, Registered, ProbeReply
  bool ok = false;       // Introduction
  Nat nat = Nat::None;   // Register (entry.useNat follows it); Introduction: PerDestination
                         // when refused for that
  int refreshSeconds = 0;
  Refusal refusal = Refusal::BadToken;
  int total = 0, first = 0;  // List
  std::vector<Entry> entries;
};

std::vector<uint8_t> Encode(const Message& m);
// Refuses (false, with the reason) anything truncated, left over, over a limit or unknown.
bool Decode(std::span<const uint8_t> bytes, Message& out, std::string& error);
// Whether a datagram starts like one of these (so a game socket can tell them from its own).
bool LooksLikeMaster(std::span<const uint8_t> bytes);
// The List datagrams of one answer.
std::vector<std::vector<uint8_t>> EncodeList(const std::vector<Entry>& entries);

}  // namespace gorrim::net::master
