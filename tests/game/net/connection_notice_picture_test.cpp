// A player whose host ends the session comes back to the landing page and reads why: the
// game in a window under xvfb-run joins a headless host, the host is stopped, and the
// screenshot must show the reason in the lobby's line under the page, and no box of the
// notice over the page's level buttons.
#include <gtest/gtest.h>

#include <signal.h>

#include <thread>

#include "tests/engine/app/GameRun.h"
#include "tests/support/ChildProcess.h"

namespace gorrim {
namespace {

using namespace std::chrono_literals;

TEST(ConnectionNoticePicture, AClientWhoseHostQuitSeesWhyOnTheLandingPage) {
  if (!test::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  test::fs::path dir = test::FreshDir("notice");
  test::ChildProcess host;
  ASSERT_TRUE(host.Start(GORRIM_EXE,
                         {"--headless", "--content", std::string(GORRIM_SOURCE_DIR) + "/content", "--data-dir",
                          (dir / "host").string(), "--host", "0", "--lan"},
                         dir / "host.log"));
  std::optional<int> port = host.WaitForNumberAfter("Hosting sandbox on port ", 15s);
  ASSERT_TRUE(port) << host.Output();
  const std::string shot = (dir / "notice.png").string();
  test::ChildProcess client;
  ASSERT_TRUE(client.Start("/bin/sh",
                           {"-c", test::WindowedGameCommand(dir / "client", "--connect 127.0.0.1:" + std::to_string(*port) +
                                                                                " --frames 480 --screenshot '" + shot + "'")},
                           dir / "client.log"));
  // The host quits as soon as the player is in.
  ASSERT_TRUE(host.WaitFor(" is connected", 20s)) << host.Output() << client.Output();
  std::this_thread::sleep_for(500ms);
  host.Signal(SIGTERM);
  EXPECT_EQ(host.Wait(10s), 0);
  ASSERT_EQ(client.Wait(60s), 0) << client.Output();
  EXPECT_NE(client.Output().find("The host ended the session."), std::string::npos) << client.Output();

  test::Image img = test::LoadPng(shot);
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);
  // The lobby shows the reason in its orange line under the page (x 140..1140, y 630..670)
  // from the first frame back; the notice, whose text the page shows, draws no box of its own
  // over the level buttons (y 172..228): just above them, where the box would begin (a fifth
  // of the height, y 144), the page is as bright as its empty background further down.
  int statusText = 0;
  for (int y = 632; y < 668; ++y)
    for (int x = 340; x < 940; ++x) {
      auto c = img.At(x, y);
      if (c[0] > 200 && c[1] > 100 && c[1] < 190 && c[2] < 140) ++statusText;
    }
  EXPECT_GT(statusText, 100) << "the reason under the page";
  EXPECT_NEAR(img.MeanBrightness(330, 130, 100, 36), img.MeanBrightness(330, 260, 100, 36), 8) << "no box over the page";
  int levelLabels = 0;
  for (int y = 178; y < 222; ++y)
    for (int x = 525; x < 755; ++x) {
      auto c = img.At(x, y);
      if (c[0] > 180 && c[1] > 180 && c[2] > 180) ++levelLabels;
    }
  EXPECT_GT(levelLabels, 100) << "the Zombie Land button's label, uncovered";
  test::fs::remove_all(dir);
}

}  // namespace
}  // namespace gorrim
