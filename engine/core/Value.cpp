/*
 * Turns a value's type tag into its lowercase word; a number outside the enum falls past the
 * switch and gives "unknown".
 */
#include "engine/core/Value.h"

namespace gorrim {

const char* ValueTypeName(ValueType t) {
  switch (t) {
    case ValueType::None: return "nothing";
    case ValueType::String: return "string";
    case ValueType::Int: return "int";
    case ValueType::Float: return "float";
    case ValueType::Bool: return "bool";
    case ValueType::Vector: return "vector";
    case ValueType::Rotation: return "rotation";
  }
  return "unknown";
}

}  // namespace gorrim
