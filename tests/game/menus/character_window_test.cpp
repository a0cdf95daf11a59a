// Creating a character as a person does, in a window under a virtual X display, through the
// operating system's input (character_window.sh, xdotool): from the game's menu to the lobby,
// a preset tile, a typed name, "Create", the new badge and "Enter World" play the sandbox as
// that character; back in the lobby and on the next start (a second process on the same
// data folder) the character is in the list of both lobbies (the panels and the pages) and
// plays again under the same key. The pictures are checked at the pixels that matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <regex>
#include <string>
#include <tuple>

#include "tests/engine/app/GameRun.h"

namespace gorrim {
namespace {

namespace fs = std::filesystem;
using test::Image;
using test::ReadFile;
using Rgb = std::array<int, 3>;

int ColourDistance(const Rgb& a, const Rgb& b) {
  int d = 0;
  for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(a[i] - b[i]));
  return d;
}

bool HaveCommand(const std::string& name) { return test::RunCommand("command -v " + name).code == 0; }

// Pixels of text: every channel at least `floor` (the page's darkest parts stay below 100).
int LightPixels(const Image& p, int x0, int y0, int x1, int y1, int floor = 170) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb c = p.At(x, y);
      n += std::min({c[0], c[1], c[2]}) >= floor;
    }
  return n;
}

// The lobby's character page at 1280 x 720 (y down).
const Rgb kPage{71, 76, 92};            // the landing page's background
const Rgb kListBackground{60, 64, 77};  // the list's shade over the page
const Rgb kTile{52, 50, 48};            // a button's (0.2, 0.19, 0.18) at 0.95
const Rgb kChosen{242, 158, 38};        // the stripe of the chosen badge
const Rgb kRemove{115, 41, 31};         // the badge's "X"
struct Tile {
  const char* preset;
  int x;  // centre
  Rgb picture;
};
constexpr Tile kTiles[] = {{"Policeman", 731, {53, 83, 184}},
                           {"Farmer", 824, {94, 154, 58}},
                           {"Salaryman", 917, {163, 167, 179}},
                           {"Nu New", 1010, {192, 90, 180}},
                           {"Doctor", 1103, {63, 184, 168}}};

void ExpectTiles(const Image& page) {
  for (const Tile& t : kTiles) {
    SCOPED_TRACE(t.preset);
    EXPECT_LE(ColourDistance(page.At(t.x, 219), kTile), 8) << "the tile";
    EXPECT_LE(ColourDistance(page.At(t.x, 278), t.picture), 10) << "its picture";
    EXPECT_GT(LightPixels(page, t.x - 44, 345, t.x + 44, 372), 30) << "its name";
  }
}

// Mira's badge, first in the list and chosen: the stripe, the Salaryman's picture, her name
// and the "X".
void ExpectMirasBadge(const Image& page) {
  EXPECT_LE(ColourDistance(page.At(147, 205), kChosen), 14) << "chosen";
  EXPECT_LE(ColourDistance(page.At(182, 205), kTiles[2].picture), 10) << "the Salaryman's picture";
  EXPECT_LE(ColourDistance(page.At(400, 180), kTile), 8) << "the badge";
  EXPECT_GT(LightPixels(page, 215, 188, 300, 224), 120) << "the name";
  EXPECT_LE(ColourDistance(page.At(527, 192), kRemove), 10) << "X";
  EXPECT_LE(ColourDistance(page.At(360, 300), kListBackground), 6) << "nobody else";
}

TEST(CharacterWindow, ACreatedCharacterPlaysAndIsThereOnTheNextStart) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"})
    if (!HaveCommand(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
  const fs::path out = test::FreshDir("character_window");
  const test::Result run = test::RunCommand("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' bash '" +
                                            std::string(GORRIM_SOURCE_DIR) + "/tests/game/menus/character_window.sh' '" +
                                            GORRIM_EXE + "' '" + out.string() + "'");
  const std::string first = ReadFile(out / "game1.log"), second = ReadFile(out / "game2.log");
  ASSERT_EQ(run.code, 0) << run.output << first << second;

  // The character got a key of its own, played under it and saved its record there; the next
  // start played it again under the same key and read that record.
  std::smatch created;
  ASSERT_TRUE(std::regex_search(first, created, std::regex(R"(Created the character Mira \(([0-9A-F-]+), preset 2\))"))) << first;
  const std::string key = created[1];
  EXPECT_NE(first.find("Instantiate character : " + key), std::string::npos) << first;
  EXPECT_NE(first.find("_sandbox_" + key + "_Mira at "), std::string::npos) << "the saved record\n" << first;
  EXPECT_NE(second.find("Instantiate character : " + key), std::string::npos) << second;
  EXPECT_NE(second.find("_sandbox_" + key + "_Mira"), std::string::npos) << second;
  EXPECT_EQ(second.find("Created the character"), std::string::npos) << "nothing created the second time";

  // A new store: no badge, the five preset tiles.
  const Image empty = test::LoadPng((out / "empty.png").string());
  ASSERT_EQ(empty.width, 1280);
  EXPECT_LE(ColourDistance(empty.At(360, 205), kListBackground), 6) << "no badge";
  EXPECT_GT(LightPixels(empty, 240, 135, 480, 165, 140), 100) << "Your characters";
  ExpectTiles(empty);

  // The new character's page: the preset chosen, the typed name in its field.
  const Image name = test::LoadPng((out / "name.png").string());
  ASSERT_EQ(name.width, 1280);
  EXPECT_GT(LightPixels(name, 540, 198, 740, 234), 150) << "Salaryman";
  EXPECT_LE(std::max({name.At(460, 315)[0], name.At(460, 315)[1], name.At(460, 315)[2]}), 30) << "the field";
  EXPECT_GT(LightPixels(name, 590, 298, 690, 334), 80) << "Mira typed in it";

  // Created: Mira's badge, chosen, beside the tiles.
  const Image list = test::LoadPng((out / "created.png").string());
  ASSERT_EQ(list.width, 1280);
  ExpectMirasBadge(list);
  ExpectTiles(list);

  // The sandbox played: the crosshair, the lobby gone.
  const Image sandbox = test::LoadPng((out / "sandbox.png").string());
  ASSERT_EQ(sandbox.width, 1280);
  EXPECT_LE(ColourDistance(sandbox.At(640, 360), Rgb{242, 242, 242}), 40) << "the crosshair";

  // The page lobby's character selection reads the same catalog: its choice view names Mira
  // (with "Create", "Characters" and "Enter world"), its list shows her row with the
  // Salaryman's picture, her name and "X", and nobody else.
  const Image choice = test::LoadPng((out / "choice.png").string());
  ASSERT_EQ(choice.width, 1280);
  EXPECT_GT(LightPixels(choice, 590, 308, 690, 340), 60) << "Mira's name";
  for (const auto& [what, x, y] : {std::tuple{"Create", 1075, 55}, {"Characters", 1075, 110}, {"Enter world", 515, 445}}) {
    EXPECT_LE(ColourDistance(choice.At(x, y), kTile), 8) << what;
    EXPECT_GT(LightPixels(choice, x, y, x + 250, y + 40), 40) << what << "'s caption";
  }
  const Image pages = test::LoadPng((out / "pages.png").string());
  ASSERT_EQ(pages.width, 1280);
  EXPECT_LE(ColourDistance(pages.At(480, 125), kTiles[2].picture), 10) << "the Salaryman's picture";
  EXPECT_LE(ColourDistance(pages.At(700, 180), kTile), 8) << "her row";
  EXPECT_GT(LightPixels(pages, 545, 108, 620, 142), 80) << "her name";
  EXPECT_LE(ColourDistance(pages.At(785, 55), kTile), 8) << "X";
  EXPECT_LE(ColourDistance(pages.At(640, 300), kPage), 6) << "no second row";

  // Back from the sandbox and on the next start: Mira is there, chosen.
  for (const char* shot : {"back.png", "again.png"}) {
    SCOPED_TRACE(shot);
    const Image again = test::LoadPng((out / shot).string());
    ASSERT_EQ(again.width, 1280);
    ExpectMirasBadge(again);
  }
}

}  // namespace
}  // namespace gorrim
