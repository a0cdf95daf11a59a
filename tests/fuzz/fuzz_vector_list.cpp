// The character's vector list text ("x,y,z|x,y,z"), which the shot directions travel in
// between peers. A text is read whole or refused; what was read writes back to a text that
// reads to the same vectors.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/characters/CharacterSystem.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace gorrim;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<Vec3> list;
  if (!CharacterSystem::ReadArrayFromString(text, list)) return 0;
  for (const Vec3& v : list) FUZZ_CHECK(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  const std::string written = CharacterSystem::ConvertArrayToString(list);
  std::vector<Vec3> back;
  FUZZ_CHECK(CharacterSystem::ReadArrayFromString(written, back));
  FUZZ_CHECK(back.size() == list.size());
  FUZZ_CHECK(CharacterSystem::ConvertArrayToString(back) == written);
  return 0;
}
