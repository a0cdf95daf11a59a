#pragma once
// A line through a list of points (a shot's trace, a laser), with widths and colours at its
// two ends. Points are in world space unless useWorldSpace is cleared.
#include <span>
#include <vector>

#include "engine/render/Renderer.h"

namespace gorrim {

class LineRenderer : public Renderer {
 public:
  static constexpr int kMaxPositions = 10000;

  std::vector<Vec3> positions{Vec3(0, 0, 0), Vec3(0, 0, 1)};
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool useWorldSpace = true;
  bool loop = false;

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Resizes the list (new points at the origin). Refuses, with a log line, counts below 0
  // or above kMaxPositions.
  void SetPositionCount(int count);
  // Refuses, with a log line, an index outside 0..positionCount-1 or a point that is not finite.
  void SetPosition(int index, const Vec3& p);
  // The point, or the origin for an index out of range.
  Vec3 GetPosition(int index) const;
  void SetPositions(std::span<const Vec3> points);
  void SetWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
  }
  void SetColors(const Color& start, const Color& end) {
    startColor = start;
    endColor = end;
  }
};

}  // namespace gorrim
