/*
 * Converts between key codes and their names through one table in which a name's position is the
 * code's numeric value. Name lookup is therefore an index, and parsing is a linear search that
 * returns the matching position. The content-file reader builds on that parser and adds its own
 * handling of null and "None".
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>

namespace gorrim {

namespace {

// The names in the rows of the enum (laid out by hand):
// clang-format off
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Escape", "Return", "Tab", "Backspace", "Space", "Delete",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Mouse0", "Mouse1", "Mouse2",
};
// clang-format on

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter because tolower is undefined for negative values, which a plain char can hold
  // for bytes above 127.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::span<const std::string_view> KeyCodeNames() { return kNames; }

std::string_view KeyCodeName(KeyCode key) {
  auto i = static_cast<size_t>(key);
  return i < kNames.size() ? kNames[i] : "None";
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
  for (size_t i = 1; i < kNames.size(); ++i)
    if (EqualsIgnoreCase(kNames[i], name)) return static_cast<KeyCode>(i);
  return std::nullopt;
}

KeyCode MouseButtonKey(int button) {
  if (button < 0 || button > 2) return KeyCode::None;
  // Works because Mouse0 to Mouse2 are consecutive in the enum: button 2 gives Mouse0 + 2, which
  // is Mouse2.
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

bool IsMouseButton(KeyCode key) { return key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2; }

bool FieldCodec<KeyCode>::Read(KeyCode& out, const Json& v, ReadContext&, std::string& error) {
  if (v.is_null()) return out = KeyCode::None, true;
  if (!v.is_string()) return error = std::string("expected a key name, got ") + JsonTypeName(v), false;
  const auto& text = v.get_ref<const std::string&>();
  // ParseKeyCode never matches "None", so it is taken here before the search could report it as
  // unknown.
  if (EqualsIgnoreCase(text, "None")) return out = KeyCode::None, true;
  auto key = ParseKeyCode(text);
  if (!key)
    return error = "unknown key \"" + text + "\" (keys are named like \"E\", \"Alpha1\", \"LeftShift\", \"Mouse0\")", false;
  out = *key;
  return true;
}

}  // namespace gorrim
