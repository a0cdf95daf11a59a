/*
 * Turns marked-up GUI text into runs with one style each, then gives those runs positions inside a
 * rectangle. Split scans the text once, with a stack of colours, a stack of sizes and counters for
 * bold and italic; the top of each stack is the style of the text being gathered. Layout takes
 * such runs, breaks them into lines using the caller's width function, and can place the lines
 * only after all are built, because alignment needs each line's width and the total height.
 * Neither step keeps state between calls.
 */
#include "engine/gui/gl/RichText.h"

#include <algorithm>
#include <charconv>

namespace gorrim {

namespace {

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

std::vector<StyledRun> RichText::Split(std::string_view text, Color color, float size, bool rich) {
  std::vector<StyledRun> runs;
  if (!rich) {
    if (!text.empty()) runs.push_back({std::string(text), color, size, false, false});
    return runs;
  }
  // One stack per tag kind, so "</b>" never ends a colour.
  std::vector<Color> colors{color};
  // The base colour and size stay at the bottom of their stacks, so back() is valid even after a
  // stray closing tag.
  std::vector<float> sizes{size};
  int bold = 0, italic = 0;
  std::string current;
  // Must run before a style changes, since a run takes the style in force at the time of the
  // flush, not when its characters were read.
  auto flush = [&] {
    if (current.empty()) return;
    runs.push_back({current, colors.back(), sizes.back(), bold > 0, italic > 0});
    current.clear();
  };
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool closing = !tag.empty() && tag[0] == '/';
        if (closing) tag.remove_prefix(1);
        size_t eq = tag.find('=');
        std::string_view name = tag.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
        // Other names, such as "<3 and 4>", fall through and stay in the text as written, as does
        // a '<' with no '>' after it.
        if (name == "color" || name == "size" || name == "b" || name == "i") {
          flush();
          if (name == "color") {
            if (closing) {
              if (colors.size() > 1) colors.pop_back();
            } else {
              // An opening tag pushes an entry even if its value is bad, so that its closing tag
              // pops this entry and not an outer one.
              Color c = colors.back();
              ParseRichColor(Unquote(value), c);
              colors.push_back(c);
            }
          } else if (name == "size") {
            if (closing) {
              if (sizes.size() > 1) sizes.pop_back();
            } else {
              float s = 0;
              auto v = Unquote(value);
              auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
              // The whole value must be a number: "20" passes, while "20px" fails because parsing
              // stops before the end.
              bool ok = ec == std::errc() && p == v.data() + v.size() && s > 0 && s <= 500;
              sizes.push_back(ok ? s : sizes.back());
            }
          } else if (name == "b") {
            bold = closing ? std::max(0, bold - 1) : bold + 1;
          } else {
            italic = closing ? std::max(0, italic - 1) : italic + 1;
          }
          i = close + 1;
          continue;
        }
      }
    }
    current += text[i++];
  }
  flush();
  return runs;
}

std::vector<PlacedRun> RichText::Layout(const std::vector<StyledRun>& runs, const Rect& rect, TextAnchor anchor, bool wrap,
                                        const Measure& measure) {
  struct Line {
    std::vector<PlacedRun> runs;
    float width = 0, height = 0;
  };
  std::vector<Line> lines(1);
  auto place = [&](const StyledRun& r, std::string_view piece) {
    if (piece.empty()) return;
    Line& line = lines.back();
    StyledRun part = r;
    part.text = std::string(piece);
    float w = measure(piece, r.size);
    // For now x is the offset from the start of the line; the last pass adds the line's own left
    // edge.
    line.runs.push_back({part, line.width, 0});
    line.width += w;
    line.height = std::max(line.height, r.size);
  };
  for (const StyledRun& r : runs) {
    std::string_view rest = r.text;
    while (!rest.empty()) {
      size_t nl = rest.find('\n');
      std::string_view segment = rest.substr(0, nl);
      if (!wrap) {
        place(r, segment);
      } else {
        // Greedy word wrap: a word that does not fit starts a new line (unless the line is
        // empty, where it overflows rather than looping).
        size_t pos = 0;
        while (pos < segment.size()) {
          size_t end = segment.find(' ', pos);
          end = end == std::string_view::npos ? segment.size() : end + 1;
          std::string_view word = segment.substr(pos, end - pos);
          // The trailing space belongs to the word when placed but not when tested, so a word that
          // fits exactly is not wrapped because of the space after it.
          std::string_view visible = word.back() == ' ' ? word.substr(0, word.size() - 1) : word;
          if (lines.back().width > 0 && lines.back().width + measure(visible, r.size) > rect.width) lines.emplace_back();
          place(r, word);
          pos = end;
        }
      }
      if (nl == std::string_view::npos) break;
      // A line with no text takes the height of the run holding the break, so blank lines still
      // take up room.
      if (lines.back().height == 0) lines.back().height = r.size;
      lines.emplace_back();
      rest = rest.substr(nl + 1);
    }
  }
  float total = 0;
  for (Line& l : lines) total += l.height;
  // Reads the anchor as row * 3 + column: value 5 gives column 2 and row 1, which is right-aligned
  // and vertically centred.
  int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  float y = rect.y + (row == 0 ? 0.0f : row == 1 ? (rect.height - total) * 0.5f : rect.height - total);
  std::vector<PlacedRun> out;
  for (Line& l : lines) {
    float x = rect.x + (column == 0 ? 0.0f : column == 1 ? (rect.width - l.width) * 0.5f : rect.width - l.width);
    for (PlacedRun& p : l.runs) {
      p.x += x;
      p.y = y + (l.height - p.run.size);  // runs of one line share a baseline at its bottom
      out.push_back(std::move(p));
    }
    y += l.height;
  }
  return out;
}

}  // namespace gorrim
