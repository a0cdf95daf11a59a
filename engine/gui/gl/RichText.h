#pragma once
// Rich-text markup of GUI strings, split into runs of one colour, size and weight, and laid
// out in a rectangle (the GUI's own colour runs know no sizes). Colour values are read by
// the GUI's ParseRichColor, so both agree on every name. The tags are the ones the GUI strips from its recorded plain text:
//   <color=lime> <color=#RRGGBB> <color=#RRGGBBAA> <color="red"> ... </color>
//   <size=20> ... </size>   <b> ... </b>   <i> ... </i>
// Tags nest; a closing tag ends the innermost open tag of its kind; an unknown colour or a
// bad size keeps the current one. Concatenating the runs' text gives exactly the GUI's
// plain text (StripRichText).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/GuiTypes.h"
#include "engine/math/Math.h"

namespace gorrim {

struct StyledRun {
  std::string text;
  Color color;
  float size = 12;
  bool bold = false;
  bool italic = false;
};

// A run placed on screen: `x`, `y` is its upper-left corner in GUI pixels.
struct PlacedRun {
  StyledRun run;
  float x = 0, y = 0;
};

class RichText {
 public:
  // Splits `text` into runs starting from `color` and `size`. Without `rich`, one run of the
  // whole text. Empty runs are dropped.
  static std::vector<StyledRun> Split(std::string_view text, Color color, float size, bool rich);

  // Width of `text` at `size` pixels.
  using Measure = std::function<float(std::string_view text, float size)>;
  // Lays the runs out inside `rect`: lines break at '\n' (and, with `wrap`, between words
  // before the rect's right edge); each line is aligned horizontally, and the block of
  // lines vertically, by `anchor`. A line is as tall as its largest run.
  static std::vector<PlacedRun> Layout(const std::vector<StyledRun>& runs, const Rect& rect, TextAnchor anchor, bool wrap,
                                       const Measure& measure);
};

}  // namespace gorrim
