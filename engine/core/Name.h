#pragma once
// Interned-by-hash names for routines and methods reached by name, and the hash under the
// declarations of named messages (MessageName.h) and remote calls (RemoteCall.h), which are
// the only way to name those.
//
// A name is its 64-bit FNV-1a hash plus the text it came from. Hashing happens at compile
// time for literals, so dispatch by name never allocates and never touches a string table.
// The registry refuses two different texts with one hash when a type is registered, so a
// collision is a start-up failure, not a silent misroute.
#include <cstdint>
#include <string_view>

namespace gorrim {

constexpr uint64_t HashName(std::string_view text) {
  uint64_t h = 1469598103934665603ull;
  for (char c : text) {
    h ^= static_cast<uint8_t>(c);
    h *= 1099511628211ull;
  }
  return h;
}

struct Name {
  uint64_t hash = 0;
  std::string_view text;  // points at a literal or at storage owned by the caller

  constexpr Name() = default;
  constexpr Name(const char* s) : hash(HashName(s)), text(s) {}
  constexpr explicit Name(std::string_view s) : hash(HashName(s)), text(s) {}

  constexpr bool operator==(const Name& o) const { return hash == o.hash; }
  constexpr bool empty() const { return text.empty(); }
};

}  // namespace gorrim
