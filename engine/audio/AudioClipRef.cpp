/*
 * Checks clip names part by part and reads them from JSON into a component field. Null and the
 * empty string read as no clip, while another type or a malformed name fails with a message.
 */
#include "engine/audio/AudioClipRef.h"

#include <cctype>

namespace gorrim {

bool AudioClipRef::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  size_t start = 0;
  // Running while start equals the size catches a trailing slash: "a/" gives "a", then start 2 of
  // size 2 gives an empty part, which is refused.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.' && c != ' ') return false;
    start = end + 1;
  }
  return true;
}

bool FieldCodec<AudioClipRef>::Read(AudioClipRef& out, const Json& v, ReadContext&, std::string& error) {
  if (v.is_null()) return out = AudioClipRef(), true;
  if (!v.is_string()) return error = std::string("expected a sound clip name, got ") + JsonTypeName(v), false;
  const auto& name = v.get_ref<const std::string&>();
  if (name.empty()) return out = AudioClipRef(), true;
  if (!AudioClipRef::IsValidName(name))
    return error = "\"" + name + "\" is not a clip name (letters, digits, '_', '-', '.', and '/' between folder names)", false;
  out = AudioClipRef(name);
  return true;
}

}  // namespace gorrim
