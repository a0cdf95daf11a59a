/*
 * Turns parsed JSON values into integers, floats, vectors, rotations and colours for the field
 * codecs, and supplies the helpers those codecs need for error text and references. Failure is
 * reported by a false return, and functions that take an error string also fill it, so a codec for
 * a list or record can prefix the index or field name as the failure passes up. Range checks come
 * before narrowing, so an oversized number is refused rather than wrapped.
 */
#include "engine/core/Field.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"

namespace gorrim {

const char* JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

// Read out only after a true result, since a value below lo may already have been stored. Unsigned
// values go first because the library also reports them as integers, and reading a huge one as
// int64_t would wrap. Testing hi < 0 first keeps a negative limit from turning into a huge
// unsigned one.
bool JsonIntegerIn(const Json& v, int64_t lo, int64_t hi, int64_t& out) {
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (hi < 0 || u > static_cast<uint64_t>(hi)) return false;
    out = static_cast<int64_t>(u);
    return out >= lo;
  }
  if (!v.is_number_integer()) return false;
  const int64_t x = v.get<int64_t>();
  if (x < lo || x > hi) return false;
  out = x;
  return true;
}

bool JsonUnsignedIn(const Json& v, uint64_t hi, uint64_t& out) {
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u > hi) return false;
    out = u;
    return true;
  }
  // A signed value can still arrive here; the sign test must precede the cast, or -1 would become
  // 18446744073709551615.
  if (!v.is_number_integer() || v.get<int64_t>() < 0 || static_cast<uint64_t>(v.get<int64_t>()) > hi) return false;
  out = static_cast<uint64_t>(v.get<int64_t>());
  return true;
}

bool JsonFloat(const Json& v, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // The comparison is made in double because converting a value beyond the float range is
  // undefined.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}

std::string IntegerRangeError(const Json& v, long double lo, long double hi) {
  auto text = [](long double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0Lf", x);
    return std::string(buf);
  };
  return "integer " + v.dump() + " is out of range (" + text(lo) + ".." + text(hi) + ")";
}

// Accepts at most 4 numbers, the size of tmp. Callers pass the address of a first member such as
// x, so the members must lie next to each other in memory.
bool ReadFloats(const Json& v, float* out, size_t n, std::string& error) {
  if (!v.is_array() || v.size() != n) {
    error = "expected a list of " + std::to_string(n) + " numbers, got " + JsonTypeName(v);
    if (v.is_array()) error += " of " + std::to_string(v.size());
    return false;
  }
  float tmp[4];
  for (size_t i = 0; i < n; ++i) {
    if (!v[i].is_number()) return error = "expected numbers in the list", false;
    if (!JsonFloat(v[i], tmp[i]))
      return error = "[" + std::to_string(i) + "]: number " + v[i].dump() + " is out of range for a float", false;
  }
  // Copied only once every element has passed, so a bad list leaves the target unchanged.
  for (size_t i = 0; i < n; ++i) out[i] = tmp[i];
  return true;
}

bool FieldCodec<Quat>::Read(Quat& out, const Json& v, ReadContext&, std::string& e) {
  Vec3 euler;
  if (!ReadFloats(v, &euler.x, 3, e)) return false;
  out = math::Euler(euler);
  return true;
}

Json FieldCodec<Quat>::Write(const Quat& q) {
  Vec3 e = math::ToEuler(q);
  return Json::array({e.x, e.y, e.z});
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool FieldCodec<Color>::Read(Color& out, const Json& v, ReadContext&, std::string& e) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if (s.size() != 6 && s.size() != 8) return e = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"", false;
    // Alpha starts at 1 and stays so for six digits. "#FF8000" gives 255/255 = 1, 128/255 = about
    // 0.502, 0 and alpha 1.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
      int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
      if (hi < 0 || lo < 0) return e = "colour has a character that is not a hex digit", false;
      c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  if (v.is_array() && v.size() == 3) {
    float c[3];
    if (!ReadFloats(v, c, 3, e)) return false;
    out = {c[0], c[1], c[2], 1.0f};
    return true;
  }
  float c[4];
  // Every remaining shape ends here, so the general list message is replaced by one naming the
  // accepted colour forms.
  if (!ReadFloats(v, c, 4, e)) return e = "expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\"", false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// Takes a plain function pointer so the reference codec can test for its type while the header
// only forward-declares GameObject.
Component* FirstComponentOf(GameObject* go, bool (*matches)(Component*)) {
  for (const auto& c : go->components())
    if (matches(c.get())) return c.get();
  return nullptr;
}

std::string ObjectPathForJson(const GameObject* go) { return go->Path(); }

}  // namespace gorrim
