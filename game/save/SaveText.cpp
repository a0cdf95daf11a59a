#include "game/save/SaveText.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "game/items/ItemText.h"

namespace gorrim::save_text {

// fmt never consults the locale unless asked to ("L"), and from_chars never does: both keep
// "." whatever LC_NUMERIC says. The standard streams and strtof would follow it.
std::string FormatFloat(float value) { return fmt::format("{:.7G}", value); }

std::string FormatVector(const Vec3& v) { return FormatFloat(v.x) + "," + FormatFloat(v.y) + "," + FormatFloat(v.z); }

std::string FormatQuaternion(const Quat& q) {
  return FormatFloat(q.x) + "," + FormatFloat(q.y) + "," + FormatFloat(q.z) + "," + FormatFloat(q.w);
}

float ParseFloatOrZero(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return 0.0f;
  float value = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0.0f;
  return value;
}

int32_t ParseIntOrZero(std::string_view text) {
  int32_t value = 0;
  return item_text::ParseInt32(text, value) ? value : 0;
}

}  // namespace gorrim::save_text
