/*
 * Cuts list text into parts and turns a part into a number, reporting a malformed number through
 * the return value instead of an exception.
 */
#include "game/items/ItemText.h"

#include <charconv>

namespace gorrim::item_text {

// The parts are views into the caller's text, which must outlive them; n separators give n + 1
// parts.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

bool ParseInt32(std::string_view text, int32_t& out) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // from_chars accepts a minus sign but no plus, so a plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // Stopping before the end rejects "12a", and an overflow sets ec; out keeps its old value in
  // both cases.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

// The limit does not count the dots, so the default gives up to 123 bytes.
std::string Clip(std::string_view text, size_t limit) {
  if (text.size() <= limit) return std::string(text);
  return std::string(text.substr(0, limit)) + "...";
}

}  // namespace gorrim::item_text
