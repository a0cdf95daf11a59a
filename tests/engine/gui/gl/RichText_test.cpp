/*
 * Checks rich text in its two stages. Split turns marked-up text into runs, each with its own
 * text, colour, size and weight, and Layout places those runs in a rectangle by anchor, line break
 * and optional wrapping. The layout tests pass in their own width function, so the expected
 * positions can be worked out by hand without a font.
 */
#include "engine/gui/gl/RichText.h"

#include <gtest/gtest.h>

namespace gorrim {
namespace {

std::string Joined(const std::vector<StyledRun>& runs) {
  std::string s;
  for (const auto& r : runs) s += r.text;
  return s;
}

// StripRichText is the yardstick: the joined runs must equal its result, whether tags are unknown,
// unclosed or closed without being opened. No run may be empty.
TEST(RichText, RunsSpellTheSamePlainTextTheGuiRecords) {
  for (const char* text : {"plain", "<color=lime>Ready</color> now", "a<b>b</b><i>c</i><size=20>d</size>",
                           "<color=#FF0000>x<color=blue>y</color>z</color>", "1 < 2 > 0", "<unknown>kept</unknown>",
                           "<color=nosuch>still stripped</color>", "dangling <color=red", "</color>stray close", ""}) {
    auto runs = RichText::Split(text, Color::White(), 12, true);
    EXPECT_EQ(Joined(runs), StripRichText(text)) << text;
    for (const auto& r : runs) EXPECT_FALSE(r.text.empty()) << text;
  }
}

// Closing the inner colour returns to lime, not to the base. The last two hex digits are alpha: 80
// is 128, hence 128/255.
TEST(RichText, ColourTagsNestAndCloseInnermostFirst) {
  const Color base{0.5f, 0.5f, 0.5f, 1};
  auto runs = RichText::Split("a<color=lime>b<color=#FF000080>c</color>d</color>e<color=nosuch>f</color>", base, 12, true);
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_EQ(runs[0].color, base);
  EXPECT_EQ(runs[1].color, Color(0, 1, 0, 1));
  EXPECT_EQ(runs[2].color, Color(1, 0, 0, 128 / 255.0f));
  EXPECT_EQ(runs[3].color, Color(0, 1, 0, 1));
  EXPECT_EQ(runs[4].color, base);
  EXPECT_EQ(runs[5].color, base) << "an unknown colour keeps the current one";
}

// The size tag closes while the bold tag opened inside it is still open, so the second run is back
// at size 12 but stays bold.
TEST(RichText, SizeAndWeightTagsStackIndependently) {
  auto runs = RichText::Split("<size=24><b>big</size>bold</b><size=-3>bad</size>", Color::White(), 12, true);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].size, 24);
  EXPECT_TRUE(runs[0].bold);
  EXPECT_EQ(runs[1].size, 12);
  EXPECT_TRUE(runs[1].bold);
  EXPECT_EQ(runs[2].size, 12) << "a bad size keeps the current one";
  EXPECT_FALSE(runs[2].bold);
}

TEST(RichText, WithoutRichTextTagsAreShownAsWritten) {
  auto runs = RichText::Split("<color=red>x</color>", Color::White(), 12, false);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "<color=red>x</color>");
  EXPECT_EQ(runs[0].color, Color::White());
}

// Ten pixels per character at any size keeps the expected positions readable.
float TenPerChar(std::string_view t, float) { return 10.0f * static_cast<float>(t.size()); }

// The line is 40 wide and 12 high in a 200 by 100 rectangle at (100, 50). Centred, x is 100 + (200
// - 40) / 2 = 180 and y is 50 + (100 - 12) / 2 = 94; lower right gives 300 - 40 = 260 and 150 - 12
// = 138.
TEST(RichText, LayoutAlignsLinesAndTheBlockByAnchor) {
  const Rect r(100, 50, 200, 100);
  struct Case {
    TextAnchor anchor;
    float x, y;  // corner of a 4-character, 12-pixel line
  } cases[] = {
      {TextAnchor::UpperLeft, 100, 50},  {TextAnchor::UpperCenter, 180, 50},  {TextAnchor::UpperRight, 260, 50},
      {TextAnchor::MiddleLeft, 100, 94}, {TextAnchor::MiddleCenter, 180, 94}, {TextAnchor::LowerRight, 260, 138},
  };
  for (const auto& c : cases) {
    auto placed = RichText::Layout(RichText::Split("abcd", Color::White(), 12, true), r, c.anchor, false, TenPerChar);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_FLOAT_EQ(placed[0].x, c.x) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(placed[0].y, c.y) << static_cast<int>(c.anchor);
  }
}

// The tallest run sets the line height, 20 here, so the 10-pixel run starts at 20 - 10 = 10. The
// second line is centred by its own width: (100 - 20) / 2 = 40.
TEST(RichText, LayoutBreaksLinesAndSharesABaselineWithinALine) {
  const Rect r(0, 0, 100, 100);
  auto placed = RichText::Layout(RichText::Split("ab<size=20>CD</size>\nef", Color::White(), 10, true), r,
                                 TextAnchor::UpperCenter, false, TenPerChar);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_FLOAT_EQ(placed[0].x, 30);  // "abCD" is 40 wide, centred in 100
  EXPECT_FLOAT_EQ(placed[1].x, 50);
  EXPECT_FLOAT_EQ(placed[0].y, 10);  // the small run sits on the big run's baseline
  EXPECT_FLOAT_EQ(placed[1].y, 0);
  EXPECT_FLOAT_EQ(placed[2].x, 40);
  EXPECT_FLOAT_EQ(placed[2].y, 20);  // below the 20-pixel first line
}

// Sixty pixels hold six characters. Adding "two" to "one " would need 70, so it moves down, while
// "three " fits exactly with its trailing space. The ten-letter word is 100 wide and stays whole
// on its own line.
TEST(RichText, WrapMovesWholeWordsAndLetsALongWordOverflow) {
  const Rect r(0, 0, 60, 100);
  auto placed = RichText::Layout(RichText::Split("one two three abcdefghij", Color::White(), 10, true), r, TextAnchor::UpperLeft,
                                 true, TenPerChar);
  std::vector<std::pair<std::string, float>> got;
  for (const auto& p : placed) got.emplace_back(p.run.text, p.y);
  std::vector<std::pair<std::string, float>> want{{"one ", 0}, {"two ", 10}, {"three ", 20}, {"abcdefghij", 30}};
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace gorrim
