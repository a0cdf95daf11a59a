/*
 * Checks the triangles that LineRibbon::Build makes from a list of points, an eye position, two
 * widths and two colours. The output is a flat float array with kFloatsPerVertex floats to a
 * vertex: position in the first three, colour in the next four. PointAt and ColorAt pick one
 * vertex out of it and do no range check, so the tests assert the size first.
 */
#include "engine/render/gl/LineRibbon.h"

#include <gtest/gtest.h>

namespace gorrim {
namespace {

Vec3 PointAt(const std::vector<float>& v, size_t vertex) {
  const float* p = v.data() + vertex * LineRibbon::kFloatsPerVertex;
  return {p[0], p[1], p[2]};
}
Color ColorAt(const std::vector<float>& v, size_t vertex) {
  const float* p = v.data() + vertex * LineRibbon::kFloatsPerVertex + 3;
  return {p[0], p[1], p[2], p[3]};
}

TEST(LineRibbon, FacesTheEyeWithTheEndWidthsAndColours) {
  std::vector<float> out;
  // Along +X, seen from above: the ribbon spreads along Z.
  LineRibbon::Build({{0, 0, 0}, {4, 0, 0}}, false, 2.0f, 0.5f, Color::Red(), Color::Blue(), {2, 10, 0}, out);
  ASSERT_EQ(out.size(), 6u * LineRibbon::kFloatsPerVertex);
  // One segment is two triangles, six vertices. Vertices 0 and 1 are the two sides at the start, 2
  // and 5 the two sides at the end.
  Vec3 a0 = PointAt(out, 0), a1 = PointAt(out, 1), b = PointAt(out, 2), b2 = PointAt(out, 5);
  EXPECT_NEAR(glm::length(a1 - a0), 2.0f, 1e-5f);
  EXPECT_NEAR(glm::length(b - b2), 0.5f, 1e-5f);
  EXPECT_NEAR(a0.y, 0.0f, 1e-5f) << "the ribbon lies across the view direction";
  EXPECT_EQ(ColorAt(out, 0), Color::Red());
  EXPECT_EQ(ColorAt(out, 2), Color::Blue());
}

TEST(LineRibbon, WidthsFollowLengthAlongTheWholeLineAndLoopsClose) {
  std::vector<float> out;
  LineRibbon::Build({{0, 0, 0}, {1, 0, 0}, {1, 0, 3}}, false, 4.0f, 0.0f, Color::White(), Color::White(), {0, 50, 0}, out);
  ASSERT_EQ(out.size(), 12u * LineRibbon::kFloatsPerVertex);
  // The corner is a quarter of the way along: three quarters of the start width.
  Vec3 c0 = PointAt(out, 2), c1 = PointAt(out, 5);
  // The line is 1 + 3 = 4 long and narrows from 4 to 0, so after 1 unit the width is 4 * (1 - 1/4)
  // = 3.
  EXPECT_NEAR(glm::length(c0 - c1), 3.0f, 1e-4f);

  out.clear();
  LineRibbon::Build({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, true, 1, 1, Color::White(), Color::White(), {0, 5, 0}, out);
  // Closing the loop adds a segment from the last point to the first: 3 * 6 = 18 vertices instead
  // of 12.
  EXPECT_EQ(out.size(), 18u * LineRibbon::kFloatsPerVertex);
}

TEST(LineRibbon, NothingForTooFewOrCoincidentPoints) {
  std::vector<float> out;
  LineRibbon::Build({}, false, 1, 1, Color::White(), Color::White(), {0, 0, -5}, out);
  LineRibbon::Build({{1, 1, 1}}, true, 1, 1, Color::White(), Color::White(), {0, 0, -5}, out);
  // Equal points give a segment of zero length, which has no direction to build a ribbon from.
  LineRibbon::Build({{1, 1, 1}, {1, 1, 1}}, false, 1, 1, Color::White(), Color::White(), {0, 0, -5}, out);
  EXPECT_TRUE(out.empty());
  // Seen straight along its length the ribbon still has a width (no NaN).
  LineRibbon::Build({{0, 0, 0}, {0, 0, 1}}, false, 1, 1, Color::White(), Color::White(), {0, 0, -5}, out);
  ASSERT_FALSE(out.empty());
  // The eye lies on the line's own axis, so the cross product of line and view direction is zero
  // and cannot supply the sideways direction.
  for (float f : out) EXPECT_TRUE(std::isfinite(f));
}

}  // namespace
}  // namespace gorrim
