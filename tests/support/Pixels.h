#pragma once
// Counting the pixels of a screenshot that match a colour test, inside a rectangle: how the
// picture tests check that a caption, a slot or a counter is drawn where it belongs.
#include <array>

#include "tests/engine/app/GameRun.h"

namespace gorrim::test {

using Rgb = std::array<int, 3>;

// A rectangle of pixels, x0 and y0 inside, x1 and y1 just outside; y counts from the top.
struct Box {
  int x0, y0, x1, y1;
};

// How many pixels of `b` in `p` pass `pred(const Rgb&)`.
template <class Pred>
int Count(const Image& p, const Box& b, Pred pred) {
  int n = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) n += pred(p.At(x, y));
  return n;
}

}  // namespace gorrim::test
