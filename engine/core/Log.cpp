/*
 * Stores each log line in a per-log capture and then prints it through one spdlog logger shared by
 * the process. The capture ignores the console level, so tests can find lines that were never
 * printed. Count and ContainsFragment scan that capture linearly.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace gorrim {
namespace {

LogLevel g_consoleLevel = LogLevel::Info;

spdlog::logger& Console() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto l = std::make_shared<spdlog::logger>("gorrim", std::make_shared<spdlog::sinks::stdout_sink_mt>());
    l->set_pattern("[%l] %v");
    // The logger itself lets everything through, leaving g_consoleLevel as the filter; flushing at
    // trace pushes out each line as it is written.
    l->set_level(spdlog::level::trace);
    l->flush_on(spdlog::level::trace);
    return l;
  }();
  return *logger;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  // Dropping half at once keeps the costly front erase rare: at 200000 lines the oldest 100000 go
  // together.
  if (lines_.size() >= capacity_) lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(capacity_ / 2));
  lines_.push_back({level, std::string(text)});
  if (level < g_consoleLevel || g_consoleLevel == LogLevel::Off) return;
  auto lvl = level == LogLevel::Debug     ? spdlog::level::debug
             : level == LogLevel::Info    ? spdlog::level::info
             : level == LogLevel::Warning ? spdlog::level::warn
                                          : spdlog::level::err;
  // The text is passed as an argument, so braces inside it are printed and not parsed as a format.
  if (prefix_.empty()) Console().log(lvl, "{}", text);
  else Console().log(lvl, "{}: {}", prefix_, text);
}

int Log::Count(std::string_view text) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.text == text) ++n;
  return n;
}

bool Log::ContainsFragment(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::SetConsoleLevel(LogLevel level) { g_consoleLevel = level; }
LogLevel Log::ConsoleLevel() { return g_consoleLevel; }

// Matching is case-sensitive, and `out` keeps its previous value on failure.
bool Log::ParseLevel(std::string_view t, LogLevel& out) {
  if (t == "debug") out = LogLevel::Debug;
  else if (t == "info") out = LogLevel::Info;
  else if (t == "warning" || t == "warn") out = LogLevel::Warning;
  else if (t == "error") out = LogLevel::Error;
  else if (t == "off") out = LogLevel::Off;
  else return false;
  return true;
}

}  // namespace gorrim
