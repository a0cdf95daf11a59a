#pragma once
// Number texts of the save store. They are written and read with "." as the decimal point
// and no grouping, whatever the machine's locale, so stores and peers agree everywhere.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace gorrim::save_text {

// The general decimal form with up to 7 significant digits: "1.5", "-0.25", "1E-05".
std::string FormatFloat(float value);
// "x,y,z" and "x,y,z,w" in that form.
std::string FormatVector(const Vec3& v);
std::string FormatQuaternion(const Quat& q);
// A finite decimal number (surrounding spaces allowed); 0 for anything else, including
// "nan", "inf" and numbers beyond the float range.
float ParseFloatOrZero(std::string_view text);
// A decimal 32-bit integer; 0 for anything else.
int32_t ParseIntOrZero(std::string_view text);

}  // namespace gorrim::save_text
