#pragma once
// A component field naming a sound clip. Content files give the clip's name ("door_open",
// or "house/door_open" for content/audio/house/door_open.json); a list of names fills a
// std::vector<AudioClipRef>. The clip itself is looked up by the world's Audio system when
// played, so a missing clip is reported once, then plays nothing.
#include <string>
#include <string_view>

#include "engine/core/Field.h"

namespace gorrim {

class AudioClipRef {
 public:
  AudioClipRef() = default;
  AudioClipRef(std::string name) : name_(std::move(name)) {}  // NOLINT: a name reads as a clip
  AudioClipRef(const char* name) : name_(name) {}             // NOLINT

  const std::string& name() const { return name_; }
  bool empty() const { return name_.empty(); }
  explicit operator bool() const { return !name_.empty(); }
  bool operator==(const AudioClipRef&) const = default;

  // Clip names are relative paths of letters, digits, '_', '-', '.' and '/', with no empty,
  // "." or ".." part: a name never leads out of the clip folder.
  static bool IsValidName(std::string_view name);

 private:
  std::string name_;
};

template <>
struct FieldCodec<AudioClipRef> {
  static bool Read(AudioClipRef& out, const Json& v, ReadContext&, std::string& error);
  static void Remap(AudioClipRef&, const RemapTable&) {}
  static Json Write(const AudioClipRef& v) { return v.empty() ? Json(nullptr) : Json(v.name()); }
  static std::string Name() { return "sound clip"; }
};

}  // namespace gorrim
