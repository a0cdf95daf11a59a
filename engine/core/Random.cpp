/*
 * Turns a seed into a repeatable stream of 32-bit numbers and maps that stream to floats, integers
 * and points. Results come from NextU32 directly or through Value and Range, so one extra draw
 * shifts everything after it. The point methods retry until a candidate fits and therefore use a
 * varying number of draws.
 */
#include "engine/core/Random.h"

namespace gorrim {

// PCG32 (XSH RR): small state, well distributed, and fully specified, unlike the standard
// distributions whose output differs between library implementations.
void Random::Seed(uint64_t seed) {
  state_ = 0;
  // The increment must be odd for the generator to reach its full period.
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += seed ^ 0x853C49E6748FEA9Bull;
  NextU32();
}

uint32_t Random::NextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ull + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask turns a left shift of 32 into 0 when `rot` is 0, since shifting by the full width is
  // undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Value() {
  // 24 bits mapped onto [0, 1] with both ends reachable.
  return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
  // Written as a negation so that NaN bounds also return here; no draw is used.
  if (!(max > min)) return min;
  float v = min + (max - min) * Value();
  return v > max ? max : v;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first because the span can exceed an int: INT_MIN to INT_MAX gives 4294967295.
  auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Lemire's multiply-shift with rejection: unbiased and deterministic.
  uint64_t m = static_cast<uint64_t>(NextU32()) * span;
  auto low = static_cast<uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span. For span 6 it is 4, so low values 0 to 3 are redrawn and each result
    // keeps an equal share.
    auto threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      m = static_cast<uint64_t>(NextU32()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(min + static_cast<int64_t>(m >> 32));
}

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 Random::OnUnitSphere() {
  for (;;) {
    Vec3 p = InsideUnitSphere();
    float sq = glm::dot(p, p);
    // Points too close to the centre are redrawn, which avoids dividing by a length near zero.
    if (sq > 1e-6f) return p / std::sqrt(sq);
  }
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace gorrim
