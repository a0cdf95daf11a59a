#pragma once
// Rate-limited log of refused network input: at most one line per peer, reason and call per
// second, so that a peer sending junk as fast as it can cannot flood the log. The first
// refusal of a kind is written at once; refusals of the same kind within the next second are
// counted, and the next line written for that kind says how many were left out.
//
//   refusals.Refuse(log, now, peer, "call 'x'", "only the host may send it", detail);
//
// Keys are (peer, reason, name), where the caller passes a name only when it is one of a
// bounded set (a declared call name), so the table cannot grow with a peer's junk.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace gorrim {

class Log;

class RefusalLog {
 public:
  // Logs (or counts) one refusal. `line` is the whole text of the line to write.
  void Refuse(Log& log, double now, int peer, std::string_view reason, std::string_view name, const std::string& line);
  // Forgets a peer's counters (it disconnected).
  void ForgetPeer(int peer);
  void Clear() { entries_.clear(); }
  // Refusals counted but not written since the last line of that kind (tests).
  int suppressed(int peer, std::string_view reason, std::string_view name) const;
  // Total refusals seen for a peer since it connected (tests, diagnostics).
  int64_t total(int peer) const;
  size_t kinds() const { return entries_.size(); }

 private:
  struct Entry {
    double lastLine = -1e300;
    int suppressed = 0;
    int64_t total = 0;
  };
  using Key = std::tuple<int, std::string, std::string>;
  std::map<Key, Entry, std::less<>> entries_;
};

}  // namespace gorrim
