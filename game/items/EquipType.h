#pragma once
// Kinds of equipment and of attachment points on a character's body.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace gorrim {

enum class EquipType : int32_t { None = 0, Weapon = 1, Head = 2, Armor = 3, BackPack = 4, Foot = 5, FPSItemView = 6 };

// Content files may name the value ("Weapon") or give its number.
inline std::span<const std::string_view> GorrimEnumNames(EquipType) {
  static constexpr std::array<std::string_view, 7> kNames{"None", "Weapon", "Head", "Armor", "BackPack", "Foot", "FPSItemView"};
  return kNames;
}

}  // namespace gorrim
