#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/AppOptions.h"

namespace gorrim {
namespace {

struct WindowCase {
  const char* text;
  bool accepted;
  int width, height;
};

// --window takes WIDTHxHEIGHT within the screen's limits and refuses anything else whole,
// exiting 2 with the usage instead of opening a window of a size nobody asked for.
TEST(AppOptionsTest, TheWindowSizeIsReadOrRefused) {
  const WindowCase cases[] = {
      {"800x450", true, 800, 450},
      {"2400X1080", true, 2400, 1080},
      {"1x1", true, 1, 1},
      {"16384x16384", true, 16384, 16384},
      {"0x450", false, 0, 0},
      {"16385x720", false, 0, 0},
      {"800", false, 0, 0},
      {"800x", false, 0, 0},
      {"x450", false, 0, 0},
      {"-800x450", false, 0, 0},
      {"800x450x2", false, 0, 0},
      {"8e2x450", false, 0, 0},
      {"99999999999x1", false, 0, 0},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<const char*> argv{"gorrim", "--window", c.text};
    AppOptions o;
    int code = -1;
    const ParseOutcome outcome = ParseAppOptions(static_cast<int>(argv.size()), argv.data(), o, code);
    if (c.accepted) {
      ASSERT_EQ(outcome, ParseOutcome::Run);
      EXPECT_EQ(o.windowWidth, c.width);
      EXPECT_EQ(o.windowHeight, c.height);
    } else {
      EXPECT_EQ(outcome, ParseOutcome::Exit);
      EXPECT_EQ(code, 2);
    }
  }
  AppOptions o;
  int code = -1;
  const char* none[] = {"gorrim"};
  ASSERT_EQ(ParseAppOptions(1, none, o, code), ParseOutcome::Run);
  EXPECT_FALSE(o.windowWidth.has_value()) << "no --window: the default screen";
}

}  // namespace
}  // namespace gorrim
