// The lobby as a person reaches it, in a window under a virtual X display, through the
// operating system's input (lobby_window.sh, xdotool): the game's menu offers the Lobby
// button, a click on it opens the lobby page, and "Sandbox", "Play Alone" and "Enter World"
// play the sandbox alone. The pictures are checked at the pixels that matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/engine/app/GameRun.h"

namespace gorrim {
namespace {

namespace fs = std::filesystem;
using test::Image;
using Rgb = std::array<int, 3>;

int ColourDistance(const Rgb& a, const Rgb& b) {
  int d = 0;
  for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(a[i] - b[i]));
  return d;
}

bool HaveCommand(const std::string& name) { return test::RunCommand("command -v " + name).code == 0; }

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IsLight(const Rgb& c) { return std::min({c[0], c[1], c[2]}) >= 170; }

int LightPixels(const Image& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += IsLight(p.At(x, y));
  return n;
}

// The landing scene's lobby at 1280 x 720 (y down).
const Rgb kBackground{71, 76, 92};  // (0.28, 0.3, 0.36)
const Rgb kButton{52, 50, 48};      // (0.2, 0.19, 0.18) at 0.95 over the background
const Rgb kSelected{242, 158, 38};  // the selected level's bar
struct Region {
  const char* what;
  int left, top, right, bottom;
};
constexpr Region kButtons[] = {
    {"Sandbox", 245, 172, 495, 228},     {"Zombie Land", 515, 172, 765, 228}, {"Training", 785, 172, 1035, 228},
    {"Play Alone", 480, 272, 800, 328},  {"Network", 480, 340, 800, 396},     {"Chapter 1", 245, 462, 495, 518},
    {"Tutorial", 785, 462, 1035, 518},   {"Game Menu", 320, 552, 620, 608},   {"Exit", 660, 552, 960, 608},
};

TEST(LobbyWindow, FromTheGamesMenuToTheLobbyAndTheSandboxAlone) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"})
    if (!HaveCommand(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
  const fs::path out = test::FreshDir("lobby_window");
  const test::Result run = test::RunCommand(
      "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' bash '" + std::string(GORRIM_SOURCE_DIR) +
      "/tests/game/menus/lobby_window.sh' '" + GORRIM_EXE + "' '" + out.string() + "'");
  ASSERT_EQ(run.code, 0) << run.output << ReadFile(out / "game.log");
  const std::string log = ReadFile(out / "game.log");
  const size_t menu = log.find("mainmenu was loaded"), lobby = log.find("landing was loaded", menu);
  ASSERT_NE(menu, std::string::npos) << log;
  ASSERT_NE(lobby, std::string::npos) << "the Lobby button opens the landing page\n" << log;
  EXPECT_NE(log.find("Single player Load level sandbox", lobby), std::string::npos) << log;
  EXPECT_NE(log.find("sandbox was loaded", lobby), std::string::npos) << log;

  // The game's menu shows the Lobby button, labelled, below Exit.
  const Image menuShot = test::LoadPng((out / "menu.png").string());
  ASSERT_EQ(menuShot.width, 1280);
  EXPECT_LE(ColourDistance(menuShot.At(492, 610), Rgb{49, 47, 45}), 8) << "the Lobby button";
  EXPECT_GT(LightPixels(menuShot, 482, 580, 798, 640), 150) << "its label";

  // The lobby page: background, every button with a readable label, the remembered level
  // (none yet: Zombie Land) marked, and the chapter 2 button locked on a new store.
  const Image page = test::LoadPng((out / "lobby.png").string());
  ASSERT_EQ(page.width, 1280);
  EXPECT_LE(ColourDistance(page.At(60, 360), kBackground), 6);
  EXPECT_LE(ColourDistance(page.At(640, 490), kBackground), 6) << "chapter 2 locked";
  EXPECT_GT(LightPixels(page, 540, 30, 740, 100), 300) << "the title";
  for (const Region& r : kButtons) {
    SCOPED_TRACE(r.what);
    EXPECT_LE(ColourDistance(page.At(r.left + 6, r.top + 6), kButton), 8);
    EXPECT_LE(ColourDistance(page.At(r.right - 6, r.bottom - 6), kButton), 8);
    EXPECT_GT(LightPixels(page, r.left, r.top, r.right, r.bottom), 120) << "label";
  }
  EXPECT_LE(ColourDistance(page.At(640, 233), kSelected), 12) << "Zombie Land selected";
  EXPECT_LE(ColourDistance(page.At(370, 233), kBackground), 6) << "Sandbox not selected";

  // Settings: the sensitivity slider full at level 5, the frame-rate switch reading ON; then
  // the question "Erase all data" asks before anything goes.
  const Image settings = test::LoadPng((out / "settings.png").string());
  ASSERT_EQ(settings.width, 1280);
  EXPECT_LE(ColourDistance(settings.At(920, 230), kSelected), 12) << "slider at its right end";
  EXPECT_GT(LightPixels(settings, 520, 275, 700, 325), 60) << "ON";
  EXPECT_LE(ColourDistance(settings.At(600, 280), kButton), 8) << "the switch";
  const Image confirm = test::LoadPng((out / "confirm.png").string());
  ASSERT_EQ(confirm.width, 1280);
  EXPECT_LE(ColourDistance(confirm.At(330, 470), Rgb{26, 14, 14}), 10) << "the question's box";
  EXPECT_GT(LightPixels(confirm, 330, 280, 950, 320), 300) << "the question";
  EXPECT_GT(LightPixels(confirm, 440, 372, 620, 428), 40) << "Yes";
  EXPECT_GT(LightPixels(confirm, 660, 372, 840, 428), 40) << "No";
  EXPECT_EQ(log.find("All stored data was erased"), std::string::npos) << "No erased nothing";

  // "Videos" hands its address to the system browser; without one the page says so.
  ASSERT_TRUE(log.find("Opening https://gorrim.example/video") != std::string::npos ||
              log.find("No browser could be started to open https://gorrim.example/video") != std::string::npos)
      << log;
  if (log.find("No browser could be started to open") != std::string::npos) {
    const Image links = test::LoadPng((out / "links.png").string());
    int orange = 0;
    for (int y = 632; y < 668; ++y)
      for (int x = 140; x < 1140; ++x) {
        const Rgb c = links.At(x, y);
        orange += c[0] > 200 && c[1] > 100 && c[1] < 190 && c[2] < 140;
      }
    EXPECT_GT(orange, 100) << "the line under the page";
  }

  // The sandbox alone: the crosshair in the middle, the lobby gone.
  const Image sandbox = test::LoadPng((out / "sandbox.png").string());
  ASSERT_EQ(sandbox.width, 1280);
  EXPECT_LE(ColourDistance(sandbox.At(640, 360), Rgb{242, 242, 242}), 40) << "the crosshair";
  EXPECT_GT(ColourDistance(sandbox.At(60, 360), kBackground), 6) << "the level, not the lobby";
  // The frame-rate counter switched on in the settings: yellow "N FPS" in the top right corner.
  int counter = 0;
  for (int y = 8; y < 48; ++y)
    for (int x = 1100; x < 1275; ++x) {
      const Rgb c = sandbox.At(x, y);
      counter += c[0] > 200 && c[1] > 200 && c[2] < 140;
    }
  EXPECT_GT(counter, 60) << "the frame-rate counter";
}

}  // namespace
}  // namespace gorrim
