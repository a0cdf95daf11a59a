#pragma once
// The world's log: debug, info, warning and error lines, written to the console through
// spdlog and kept in a capture that tests read line by line. Debug is for lines written every
// frame or every contact step; the console shows them only at level debug.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace gorrim {

enum class LogLevel { Debug, Info, Warning, Error, Off };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
  template <class... A>
  void Debugf(fmt::format_string<A...> f, A&&... a) {
    Debug(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  void Infof(fmt::format_string<A...> f, A&&... a) {
    Info(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  void Warningf(fmt::format_string<A...> f, A&&... a) {
    Warning(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  void Errorf(fmt::format_string<A...> f, A&&... a) {
    Error(fmt::format(f, std::forward<A>(a)...));
  }

  void Write(LogLevel level, std::string_view text);

  // Capture, for tests and tools. Keeps at most `capacity` lines (oldest dropped).
  const std::vector<LogLine>& Lines() const { return lines_; }
  void ClearCapture() { lines_.clear(); }
  // Number of captured lines equal to `text` (any level).
  int Count(std::string_view text) const;
  bool Contains(std::string_view text) const { return Count(text) > 0; }
  // True when some captured line contains `fragment`.
  bool ContainsFragment(std::string_view fragment) const;
  void SetCapacity(size_t capacity) { capacity_ = capacity; }

  // Lines below this level are not printed (still captured). Process-wide console setting.
  static void SetConsoleLevel(LogLevel level);
  static LogLevel ConsoleLevel();
  // Parses "debug", "info", "warning", "error", "off". Returns false for anything else.
  static bool ParseLevel(std::string_view text, LogLevel& out);

  // A prefix printed before each console line of this log ("host", "client1"), empty by default.
  void SetPrefix(std::string prefix) { prefix_ = std::move(prefix); }

 private:
  std::vector<LogLine> lines_;
  size_t capacity_ = 200000;
  std::string prefix_;
};

}  // namespace gorrim
