#pragma once
// Reading helpers for the inventory's text forms, which arrive from saves and from peers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gorrim::item_text {

// Parts of `text` between separators; "a,b," gives {"a", "b", ""}, "" gives {""}.
std::vector<std::string_view> Split(std::string_view text, char separator);
// A decimal 32-bit integer with an optional sign, surrounding spaces allowed. False for
// anything else, including numbers outside the 32-bit range.
bool ParseInt32(std::string_view text, int32_t& out);
// The text cut to a length fit for a log line.
std::string Clip(std::string_view text, size_t limit = 120);

}  // namespace gorrim::item_text
