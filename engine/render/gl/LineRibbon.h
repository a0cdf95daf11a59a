#pragma once
// A polyline as a flat ribbon turned towards the eye: two triangles per segment, widths and
// colours interpolated along the line's length from its start to its end.
#include <vector>

#include "engine/math/Math.h"

namespace gorrim {

class LineRibbon {
 public:
  static constexpr int kFloatsPerVertex = 7;  // x y z r g b a

  // Appends the triangles of the line through `points` (world space) to `out`. Fewer than
  // two points, or a line of zero length, add nothing. With `loop` the last point joins
  // the first.
  static void Build(const std::vector<Vec3>& points, bool loop, float startWidth, float endWidth, Color startColor,
                    Color endColor, Vec3 eye, std::vector<float>& out);
};

}  // namespace gorrim
