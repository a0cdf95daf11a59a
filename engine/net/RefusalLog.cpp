#include "engine/net/RefusalLog.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace gorrim {

void RefusalLog::Refuse(Log& log, double now, int peer, std::string_view reason, std::string_view name, const std::string& line) {
  Key key{peer, std::string(reason), std::string(name)};
  Entry& e = entries_[key];
  ++e.total;
  if (now - e.lastLine < 1.0) {
    ++e.suppressed;
    return;
  }
  if (e.suppressed > 0) log.Warning(fmt::format("{} ({} more like it refused in the last second)", line, e.suppressed));
  else log.Warning(line);
  e.suppressed = 0;
  e.lastLine = now;
}

void RefusalLog::ForgetPeer(int peer) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (std::get<0>(it->first) == peer) it = entries_.erase(it);
    else ++it;
  }
}

int RefusalLog::suppressed(int peer, std::string_view reason, std::string_view name) const {
  auto it = entries_.find(Key{peer, std::string(reason), std::string(name)});
  return it == entries_.end() ? 0 : it->second.suppressed;
}

int64_t RefusalLog::total(int peer) const {
  int64_t n = 0;
  for (const auto& [k, e] : entries_)
    if (std::get<0>(k) == peer) n += e.total;
  return n;
}

}  // namespace gorrim
