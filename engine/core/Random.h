#pragma once
// The world's random generator. One per world, seedable, with our own mapping to ranges
// so that a seeded run repeats on every standard library:
//   Range(float a, float b) includes both ends; Range(int a, int b) includes a, excludes b.
#include <cstdint>

#include "engine/math/Math.h"

namespace gorrim {

class Random {
 public:
  explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
  void Seed(uint64_t seed);

  uint32_t NextU32();
  // Uniform in [0, 1], both ends included.
  float Value();
  // Uniform in [min, max], both ends included; min when max <= min.
  float Range(float min, float max);
  // Uniform in [min, max): min included, max excluded; min when max <= min.
  int Range(int min, int max);
  // Uniform point inside the unit sphere.
  Vec3 InsideUnitSphere();
  // Uniform point on the unit sphere.
  Vec3 OnUnitSphere();
  // Uniform point inside the unit circle.
  Vec2 InsideUnitCircle();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace gorrim
