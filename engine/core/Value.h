#pragma once
// A small tagged value: the argument type of remote calls and of methods bound by name
// (buttons, animation events). Strings, 32-bit ints, 32-bit floats, bools, vectors and
// rotations, the types that cross the network.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Math.h"

namespace gorrim {

using Value = std::variant<std::monostate, std::string, int32_t, float, bool, Vec3, Quat>;
using ValueList = std::vector<Value>;

enum class ValueType : uint8_t { None = 0, String = 1, Int = 2, Float = 3, Bool = 4, Vector = 5, Rotation = 6 };

inline ValueType TypeOfValue(const Value& v) { return static_cast<ValueType>(v.index()); }
const char* ValueTypeName(ValueType t);

template <class T>
constexpr ValueType ValueTypeOf();
template <>
constexpr ValueType ValueTypeOf<std::string>() {
  return ValueType::String;
}
template <>
constexpr ValueType ValueTypeOf<int32_t>() {
  return ValueType::Int;
}
template <>
constexpr ValueType ValueTypeOf<float>() {
  return ValueType::Float;
}
template <>
constexpr ValueType ValueTypeOf<bool>() {
  return ValueType::Bool;
}
template <>
constexpr ValueType ValueTypeOf<Vec3>() {
  return ValueType::Vector;
}
template <>
constexpr ValueType ValueTypeOf<Quat>() {
  return ValueType::Rotation;
}

template <class T>
concept NetArg = std::is_same_v<T, std::string> || std::is_same_v<T, int32_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, bool> || std::is_same_v<T, Vec3> || std::is_same_v<T, Quat>;

}  // namespace gorrim
