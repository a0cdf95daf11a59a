// The lobby as a person reaches it, in a window under a virtual X display, through the
// operating system's input (lobby_window.sh, xdotool): the game's menu offers the Lobby
// button, a click on it opens the lobby page, and "Sandbox", "Play Alone" and "Enter World"
// play the sandbox alone; and network play set up from the lobby by two games, a joiner that
// comes back to it when the host stops or vanishes (lobby_network_window.sh). The pictures
// are checked at the pixels that matter.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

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

bool IsLight(const Rgb& c) { return std::min({c[0], c[1], c[2]}) >= 170; }

int Luma(const Rgb& c) { return (c[0] + c[1] + c[2]) / 3; }

// The largest brightness step between neighbouring pixels: a sharp edge gives a big one.
int SharpestEdge(const Image& p, int x0, int y0, int x1, int y1) {
  int best = 0;
  for (int y = y0; y < y1 - 1; ++y)
    for (int x = x0; x < x1 - 1; ++x)
      best =
          std::max({best, std::abs(Luma(p.At(x, y)) - Luma(p.At(x + 1, y))), std::abs(Luma(p.At(x, y)) - Luma(p.At(x, y + 1)))});
  return best;
}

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
    {"Sandbox", 245, 172, 495, 228},    {"Zombie Land", 515, 172, 765, 228}, {"Training", 785, 172, 1035, 228},
    {"Play Alone", 480, 272, 800, 328}, {"Network", 480, 340, 800, 396},     {"Chapter 1", 245, 462, 495, 518},
    {"Tutorial", 785, 462, 1035, 518},  {"Game Menu", 320, 552, 620, 608},   {"Exit", 660, 552, 960, 608},
};

TEST(LobbyWindow, FromTheGamesMenuToTheLobbyAndTheSandboxAlone) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"})
    if (!HaveCommand(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
  const fs::path out = test::FreshDir("lobby_window");
  const test::Result run = test::RunCommand("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' bash '" +
                                            std::string(GORRIM_SOURCE_DIR) + "/tests/game/menus/lobby_window.sh' '" + GORRIM_EXE +
                                            "' '" + out.string() + "'");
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
  // Behind the settings the lobby is blurred and dimmed, as a level's scene is behind its
  // settings: the LOBBY title goes soft and the background darker, the page itself stays sharp.
  EXPECT_LT(SharpestEdge(settings, 540, 30, 740, 100), SharpestEdge(page, 540, 30, 740, 100) / 3) << "the title, blurred";
  EXPECT_LT(Luma(settings.At(60, 360)), Luma(page.At(60, 360)) * 8 / 10) << "the background, dimmed";
  EXPECT_GT(SharpestEdge(settings, 500, 200, 940, 260), 80) << "the slider's edges, sharp";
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

// The lobby in a small window and on a large phone-shaped screen: laid out for 1280 x 720,
// it is scaled by the smaller of the two ratios and centred, so the title, the level buttons
// and the host list are all inside the window, apart as at the reference size, labelled, and
// the clicks of lobby_scaled_window.sh land on the buttons drawn there.
struct ScaledWindow {
  const char* name;
  int width, height;
};
const ScaledWindow kScaledWindows[] = {{"small", 800, 450}, {"phone", 2400, 1080}};

void PrintTo(const ScaledWindow& w, std::ostream* os) { *os << w.name; }

class LobbyScaledWindow : public ::testing::TestWithParam<ScaledWindow> {};

TEST_P(LobbyScaledWindow, TheLobbyFitsTheWindowAndItsButtonsTakeClicksWhereTheyAreDrawn) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"})
    if (!HaveCommand(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
  const ScaledWindow& w = GetParam();
  const fs::path out = test::FreshDir(std::string("lobby_scaled_") + w.name);
  const std::string size = std::to_string(w.width) + " " + std::to_string(w.height);
  const test::Result run =
      test::RunCommand("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 " + std::to_string(w.width) + "x" +
                       std::to_string(w.height) + "x24' bash '" + std::string(GORRIM_SOURCE_DIR) +
                       "/tests/game/menus/lobby_scaled_window.sh' '" + GORRIM_EXE + "' '" + out.string() + "' " + size);
  const std::string log = ReadFile(out / "game.log");
  ASSERT_EQ(run.code, 0) << run.output << log;
  EXPECT_NE(log.find("Window: " + std::to_string(w.width) + "x" + std::to_string(w.height)), std::string::npos) << log;

  const float s = std::min(static_cast<float>(w.width) / 1280, static_cast<float>(w.height) / 720);
  const float ox = (static_cast<float>(w.width) / s - 1280) / 2, oy = (static_cast<float>(w.height) / s - 720) / 2;
  auto X = [&](int x) { return static_cast<int>((static_cast<float>(x) + ox) * s); };
  auto Y = [&](int y) { return static_cast<int>((static_cast<float>(y) + oy) * s); };
  auto area = [&](int left, int top, int right, int bottom) { return static_cast<int>((right - left) * (bottom - top) * s * s); };
  // A region of the reference layout: its inner corners in the colour, its label light, all
  // of it inside the window.
  auto expectButton = [&](const Image& p, const Region& r, const Rgb& colour, int labelPixels) {
    SCOPED_TRACE(r.what);
    ASSERT_GE(X(r.left), 0);
    ASSERT_GE(Y(r.top), 0);
    ASSERT_LT(X(r.right), p.width);
    ASSERT_LT(Y(r.bottom), p.height);
    EXPECT_LE(ColourDistance(p.At(X(r.left) + 4, Y(r.top) + 4), colour), 8);
    EXPECT_LE(ColourDistance(p.At(X(r.right) - 4, Y(r.bottom) - 4), colour), 8);
    EXPECT_GT(LightPixels(p, X(r.left), Y(r.top), X(r.right), Y(r.bottom)), labelPixels * s * s) << "label";
  };

  const Image page = test::LoadPng((out / "lobby.png").string());
  ASSERT_EQ(page.width, w.width);
  ASSERT_EQ(page.height, w.height);
  EXPECT_GT(LightPixels(page, X(540), Y(30), X(740), Y(100)), area(540, 30, 740, 100) / 40) << "the LOBBY title";
  EXPECT_EQ(LightPixels(page, X(540), Y(0), X(740), Y(20)), 0) << "the title starts inside the window";
  for (const Region& r : kButtons) expectButton(page, r, kButton, 120);
  // Neighbouring buttons stay apart: the background shows between them.
  EXPECT_LE(ColourDistance(page.At(X(505), Y(200)), kBackground), 6) << "between Sandbox and Zombie Land";
  EXPECT_LE(ColourDistance(page.At(X(640), Y(334)), kBackground), 6) << "between Play Alone and Network";
  EXPECT_LE(ColourDistance(page.At(X(640), Y(580)), kBackground), 6) << "between Game Menu and Exit";
  EXPECT_LE(ColourDistance(page.At(X(640), Y(233)), kSelected), 12) << "Zombie Land selected";

  // The host list reached by two clicks: its box under the title, Back and Refresh under it.
  const Image hosts = test::LoadPng((out / "hosts.png").string());
  ASSERT_EQ(hosts.width, w.width);
  EXPECT_GT(LightPixels(hosts, X(540), Y(30), X(740), Y(100)), area(540, 30, 740, 100) / 40) << "the title above the list";
  expectButton(hosts, {"the list", 360, 115, 920, 535}, Rgb{30, 31, 37}, 0);
  expectButton(hosts, {"Back", 362, 549, 577, 601}, kButton, 40);
  expectButton(hosts, {"Refresh", 701, 549, 918, 601}, kButton, 40);

  // The page lobby after three more clicks: its four buttons apart and labelled, the level
  // bar along the top of the centred layout with Sandbox selected, and nothing of it out at
  // the window's left edge when the window is wider than the layout.
  const Image pages = test::LoadPng((out / "pages.png").string());
  ASSERT_EQ(pages.width, w.width);
  for (const Region& r : {Region{"Single Player", 510, 380, 770, 430}, Region{"Network", 510, 440, 770, 490},
                          Region{"Exit", 510, 500, 770, 550}, Region{"Full Lobby", 510, 560, 770, 610}})
    expectButton(pages, r, kButton, 30);  // short labels in a small font: anti-aliased, few full-white pixels
  EXPECT_LE(ColourDistance(pages.At(X(640), Y(435)), kBackground), 6) << "between Single Player and Network";
  EXPECT_LE(ColourDistance(pages.At(X(640), Y(228)), Rgb{122, 30, 30}), 12) << "the logo";
  EXPECT_LE(ColourDistance(pages.At(X(175), Y(30)), Rgb{33, 33, 40}), 8) << "Sandbox, selected";
  EXPECT_LE(ColourDistance(pages.At(X(15), Y(30)), kButton), 8) << "Zombie Land";
  EXPECT_LE(ColourDistance(pages.At(X(335), Y(30)), kButton), 8) << "Death Match";
  for (int x = 0; x < X(0); x += 4)
    ASSERT_LE(ColourDistance(pages.At(x, Y(25)), kBackground), 6) << "the level bar left of the layout, at x " << x;
  // A click where the bar draws "Zombie Land" selects it.
  const Image level = test::LoadPng((out / "level.png").string());
  ASSERT_EQ(level.width, w.width);
  EXPECT_LE(ColourDistance(level.At(X(15), Y(30)), Rgb{33, 33, 40}), 8) << "Zombie Land, selected";
  EXPECT_LE(ColourDistance(level.At(X(175), Y(30)), kButton), 8) << "Sandbox";
}

INSTANTIATE_TEST_SUITE_P(Sizes, LobbyScaledWindow, ::testing::ValuesIn(kScaledWindows),
                         [](const ::testing::TestParamInfo<ScaledWindow>& i) { return std::string(i.param.name); });

// A UDP port nothing holds now (the host's ENet socket is UDP).
int FreeUdpPort() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

// The last status line of a log that has `fragment`, or "".
std::string LastStatusWith(const std::string& log, const std::string& fragment) {
  std::string found;
  size_t at = 0;
  while ((at = log.find("Status: ", at)) != std::string::npos) {
    const size_t end = log.find('\n', at);
    const std::string line = log.substr(at, end - at);
    if (line.find(fragment) != std::string::npos) found = line;
    at = end == std::string::npos ? log.size() : end;
  }
  return found;
}

// Hosting and joining from the lobby, one front end per case: the panels find the game in
// the master server's list, the pages look at the list and join by a typed address. Where
// each front end draws what the pictures check:
struct FrontEnd {
  const char* name;
  Region firstHost;   // the host list's first row
  Region secondHost;  // where a second row would be: empty
  Region status;      // the line under the page saying why the game ended
  const char* stop;   // how the host's run ends: TERM (it ends the session) or KILL (it is gone)
  const char* why;    // what the joiner is told
};
const FrontEnd kFrontEnds[] = {
    {"panels",
     {"first row", 365, 120, 915, 170},
     {"second row", 365, 180, 915, 230},
     {"status", 140, 632, 1140, 668},
     "KILL",
     "The connection to the host was lost: it stopped answering."},
    {"pages",
     {"first row", 365, 50, 915, 100},
     {"second row", 365, 110, 915, 160},
     {"status", 140, 635, 1140, 665},
     "TERM",
     "The host ended the session."},
};

void PrintTo(const FrontEnd& f, std::ostream* os) { *os << f.name; }

class LobbyNetworkWindow : public ::testing::TestWithParam<FrontEnd> {};

TEST_P(LobbyNetworkWindow, HostFromTheLobbyJoinFromAnotherAndComeBackWhenTheHostStops) {
  for (const char* tool : {"Xvfb", "xdotool", "import"})
    if (!HaveCommand(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
  const FrontEnd& front = GetParam();
  const fs::path out = test::FreshDir(std::string("lobby_network_") + front.name);
  const int port = FreeUdpPort();
  ASSERT_GT(port, 0);
  const test::Result run =
      test::RunCommand("ASAN_OPTIONS=detect_leaks=0 timeout 100 bash '" + std::string(GORRIM_SOURCE_DIR) +
                       "/tests/game/menus/lobby_network_window.sh' '" + GORRIM_EXE + "' '" + GORRIM_MASTER_EXE + "' '" +
                       out.string() + "' " + front.name + " " + std::to_string(port) + " " + front.stop);
  const std::string host = ReadFile(out / "host.log"), join = ReadFile(out / "join.log"), master = ReadFile(out / "master.log");
  ASSERT_EQ(run.code, 0) << run.output << "\n--- host\n" << host << "\n--- join\n" << join << "\n--- master\n" << master;

  // Hosted over ENet on the typed port and registered with the master server.
  EXPECT_NE(host.find("Server registered"), std::string::npos);
  EXPECT_NE(master.find("(FL_coop) at 127.0.0.1:"), std::string::npos) << master;
  EXPECT_NE(master.find("at 127.0.0.1:" + std::to_string(port)), std::string::npos) << master;
  // One session: each side's roster holds both players, each with a character.
  for (const std::string* log : {&host, &join}) {
    const std::string line = LastStatusWith(*log, "roster 0=host 1=join;");
    EXPECT_NE(line.find(" in sandbox;"), std::string::npos) << line;
    EXPECT_NE(line.find(" 0@("), std::string::npos) << line;
    EXPECT_NE(line.find(" 1@("), std::string::npos) << line;
  }
  EXPECT_NE(LastStatusWith(join, "Status: client peer 1 in sandbox"), "");
  if (std::string(front.stop) == "TERM") {
    EXPECT_NE(master.find("Unregistered"), std::string::npos) << "a host that stops leaves the list\n" << master;
  }

  // The joiner's host list: one row naming the host's game and address, nothing under it.
  const Image list = test::LoadPng((out / "list.png").string());
  ASSERT_EQ(list.width, 1280);
  const Region& row = front.firstHost;
  EXPECT_LE(ColourDistance(list.At(row.left + 6, row.top + 6), kButton), 8) << "the row's button";
  EXPECT_GT(LightPixels(list, row.left, row.top, row.right, row.bottom), 150) << "its caption";
  EXPECT_EQ(LightPixels(list, front.secondHost.left, front.secondHost.top, front.secondHost.right, front.secondHost.bottom), 0);
  if (std::string(front.name) == "panels") {
    EXPECT_GT(LightPixels(list, 540, 30, 740, 100), 300) << "the LOBBY title stays clear above the list";
  }
  // Both in the sandbox, seen from their eyes.
  for (const char* shot : {"host_play.png", "join_play.png"}) {
    SCOPED_TRACE(shot);
    const Image play = test::LoadPng((out / shot).string());
    ASSERT_EQ(play.width, 1280);
    EXPECT_LE(ColourDistance(play.At(640, 360), Rgb{242, 242, 242}), 40) << "the crosshair";
    EXPECT_GT(ColourDistance(play.At(60, 360), kBackground), 6) << "the level, not the lobby";
  }
  // The joiner is back on the lobby, told why in the line under the page; the notice draws
  // no box of its own over the page's controls.
  EXPECT_NE(join.find(front.why), std::string::npos);
  const Image back = test::LoadPng((out / "back.png").string());
  ASSERT_EQ(back.width, 1280);
  EXPECT_LE(ColourDistance(back.At(60, 360), kBackground), 6) << "the lobby";
  EXPECT_GT(ColourDistance(back.At(330, 150), Rgb{33, 34, 42}), 10) << "no notice box";
  if (std::string(front.name) == "panels") {
    for (const Region& r : {kButtons[0], kButtons[1], kButtons[2]}) {
      SCOPED_TRACE(r.what);
      EXPECT_LE(ColourDistance(back.At(r.left + 6, r.top + 6), kButton), 8) << "the level button, uncovered";
      EXPECT_GT(LightPixels(back, r.left, r.top, r.right, r.bottom), 120) << "its label";
    }
  }
  int orange = 0;
  for (int y = front.status.top; y < front.status.bottom; ++y)
    for (int x = front.status.left; x < front.status.right; ++x) {
      const Rgb c = back.At(x, y);
      orange += c[0] > 200 && c[1] > 100 && c[1] < 190 && c[2] < 140;
    }
  EXPECT_GT(orange, 100) << "the line under the page";
  if (std::string(front.name) != "pages") return;

  // The page lobby's own pictures: its main page (where the joiner came back) with the logo
  // and the four buttons, the level bar with "Sandbox" selected (a box, darker than the
  // buttons), and the host's player page with the chosen character and "Enter world".
  const Rgb kBox{33, 33, 40};
  EXPECT_LE(ColourDistance(back.At(640, 228), Rgb{122, 30, 30}), 12) << "the logo";
  for (const Region& r : {Region{"Single Player", 510, 380, 770, 430}, Region{"Network", 510, 440, 770, 490},
                          Region{"Exit", 510, 500, 770, 550}, Region{"Full Lobby", 510, 560, 770, 610}}) {
    SCOPED_TRACE(r.what);
    EXPECT_LE(ColourDistance(back.At(r.left + 6, r.top + 6), kButton), 8);
    EXPECT_GT(LightPixels(back, r.left, r.top, r.right, r.bottom), 80) << "label";
  }
  const Image player = test::LoadPng((out / "host_lobby.png").string());
  ASSERT_EQ(player.width, 1280);
  for (const Image* page : {&back, &player}) {
    EXPECT_LE(ColourDistance(page->At(175, 30), kBox), 8) << "Sandbox, selected";
    EXPECT_LE(ColourDistance(page->At(15, 30), kButton), 8) << "Zombie Land";
    EXPECT_LE(ColourDistance(page->At(335, 30), kButton), 8) << "Death Match";
  }
  EXPECT_LE(ColourDistance(player.At(515, 445), kButton), 8) << "Enter world";
  EXPECT_GT(LightPixels(player, 510, 440, 770, 490), 80) << "its label";
  EXPECT_LE(ColourDistance(player.At(55, 55), kButton), 8) << "Back";
  EXPECT_GT(LightPixels(player, 560, 300, 720, 345), 60) << "the chosen character's name";
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, LobbyNetworkWindow, ::testing::ValuesIn(kFrontEnds),
                         [](const ::testing::TestParamInfo<FrontEnd>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace gorrim
