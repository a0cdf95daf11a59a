#pragma once
// A stand-in for the player in test scenes: walks its object along `points` (straight
// lines, no physics) at `speeds[i]` on the way to point i (`speed` where the list is short), pausing `waits[i]` seconds on
// reaching point i (0 when the list is shorter). With `loop` it starts over after the last point. With `logProgress` each arrival
// is logged at info level.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace gorrim {

class ScriptedWalker : public Component {
 public:
  std::vector<Vec3> points;
  std::vector<float> waits;
  std::vector<float> speeds;
  float speed = 2;
  bool loop = false;
  bool logProgress = false;

  // Index of the point being walked to; points.size() once the route is done.
  size_t next() const { return next_; }

  void OnUpdate() override;

 private:
  size_t next_ = 0;
  float pauseLeft_ = 0;
};

}  // namespace gorrim
