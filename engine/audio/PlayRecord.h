#pragma once
// What the audio system was asked to play, as tests and tools read it.
#include <cstdint>
#include <string>

#include "engine/math/Math.h"

namespace gorrim {

enum class PlayKind : uint8_t {
  Source,   // AudioSource::Play
  OneShot,  // AudioSource::PlayOneShot
  AtPoint,  // Audio::PlayClipAtPoint
};

struct PlayRecord {
  std::string clip;
  PlayKind kind = PlayKind::Source;
  std::string source;  // the source's object name; empty for a clip at a point
  Vec3 position{0, 0, 0};
  float volume = 0;  // what is heard: source volume x one-shot scale x listener volume; 0 when muted
  bool muted = false;
  uint64_t frame = 0;
  double time = 0;
};

}  // namespace gorrim
