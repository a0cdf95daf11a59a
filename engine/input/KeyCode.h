#pragma once
// Physical keys and pointer buttons, as game code and content files name them.
//
// Pointer buttons share the key space (Mouse0 primary, Mouse1 secondary, Mouse2 middle) so
// that a named button can be bound to keys and pointer buttons alike ("Fire1": Mouse0 or
// LeftControl). Content files spell a key by its name ("E", "Alpha1", "LeftShift"), matched
// without regard to case.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Field.h"

namespace gorrim {

// Values are contiguous from None: they index the key-state arrays and the name table.
// The keys in rows by kind, as the name table lists them (laid out by hand):
// clang-format off
enum class KeyCode : uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Escape, Return, Tab, Backspace, Space, Delete,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Mouse0, Mouse1, Mouse2,
  Count
};
// clang-format on

constexpr size_t kKeyCodeCount = static_cast<size_t>(KeyCode::Count);

// Every key's name, indexed by its value ("None" first).
std::span<const std::string_view> KeyCodeNames();
std::string_view KeyCodeName(KeyCode key);
// Case-insensitive; nullopt for an unknown name (and for "None").
std::optional<KeyCode> ParseKeyCode(std::string_view name);
// The key of pointer button 0..2, or None.
KeyCode MouseButtonKey(int button);
bool IsMouseButton(KeyCode key);

// Content files give a key by name ("E"); null or "None" reads as no key.
template <>
struct FieldCodec<KeyCode> {
  static bool Read(KeyCode& out, const Json& v, ReadContext&, std::string& error);
  static void Remap(KeyCode&, const RemapTable&) {}
  static Json Write(const KeyCode& v) { return std::string(KeyCodeName(v)); }
  static std::string Name() { return "key"; }
};

}  // namespace gorrim
