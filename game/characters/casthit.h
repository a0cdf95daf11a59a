#pragma once
// One accepted hit of a damage ray while the hits are put in order of distance.
#include <cstdint>
#include <string>

namespace gorrim {

struct casthit {
  int32_t index = 0;   // position in the physics query's unsorted hit list
  float distance = 0;  // from the ray origin to the hit point
  std::string name;    // name of the struck collider's object
};

}  // namespace gorrim
