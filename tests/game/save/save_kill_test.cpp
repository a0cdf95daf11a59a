// The game killed with SIGKILL while it saves the player automatically: a hundred rounds on
// one data folder, in four shards that run side by side. After every kill the store opens,
// and the player record on disk is the last one the run reported saved, or a later one; it
// is never an older one, and never half written.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/prefs/KeyValueStore.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/game/net/ChildProcess.h"

namespace gorrim {
namespace {

using namespace std::chrono_literals;

constexpr int kRoundsPerShard = 25;
constexpr std::string_view kSaved = "Saved the player record ";

struct Saved {
  std::string key, position;
};

// The saves the run reported, from complete log lines only.
std::vector<Saved> Reported(const std::string& out) {
  std::vector<Saved> saves;
  size_t at = 0;
  for (size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string_view line(out.data() + at, end - at);
    const size_t s = line.find(kSaved);
    if (s == std::string_view::npos) continue;
    const std::string_view rest = line.substr(s + kSaved.size());
    const size_t sep = rest.rfind(" at ");
    if (sep == std::string_view::npos) continue;
    saves.push_back({std::string(rest.substr(0, sep)), std::string(rest.substr(sep + 4))});
  }
  return saves;
}

class SaveKillTest : public ::testing::TestWithParam<int> {};

TEST_P(SaveKillTest, NothingReportedSavedIsLost) {
  test::TempDir dir;
  std::mt19937 rng(static_cast<unsigned>(GetParam()) * 7919u + 1u);
  std::string uid;
  int killedMidRun = 0;
  for (int round = 0; round < kRoundsPerShard; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    test::ChildProcess game;
    const std::string log = dir.File("run" + std::to_string(round) + ".log");
    ASSERT_TRUE(game.Start(GORRIM_EXE,
                           {"--headless", "--play", "sandbox", "--seed", std::to_string(round + 1), "--data-dir", dir.path(),
                            "--input", std::string(GORRIM_SOURCE_DIR) + "/tests/game/save/walk_in_circles.json",
                            "--log-level", "debug"},
                           log));
    // A few saves, then the kill at an arbitrary moment (saves come every ~30 ms of real time).
    const int wanted = 1 + static_cast<int>(rng() % 4);
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (Reported(game.Output()).size() < static_cast<size_t>(wanted) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(2ms);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 40000));
    game.Signal(SIGKILL);
    EXPECT_EQ(game.Wait(10s), -1) << "the run ended before it was killed\n" << game.Output();
    const std::string out = game.Output();
    const std::vector<Saved> saves = Reported(out);
    ASSERT_FALSE(saves.empty()) << "no save reported within 20 s\n" << out;
    ++killedMidRun;

    std::string error;
    auto store = KeyValueStore::Open(dir.File("prefs.db"), error);
    ASSERT_TRUE(store) << error;
    const std::string k = saves.back().key;
    const std::string onDisk = store->GetString("POS" + k);
    // The last reported save, or one made after it that had no time to be reported; an
    // earlier reported position would be a lost save.
    bool earlier = false;
    for (size_t i = 0; i + 1 < saves.size(); ++i)
      if (saves[i].position == onDisk && saves[i].position != saves.back().position) earlier = true;
    EXPECT_FALSE(earlier) << "the store went back to an earlier save: " << onDisk << " (last reported "
                          << saves.back().position << ")";
    EXPECT_FALSE(onDisk.empty());
    // The record is whole: every key of it is there and names the same player.
    const std::string id = store->GetString("PLAYER_" + k);
    EXPECT_EQ(k.rfind(id + "_", 0), 0u) << k;
    EXPECT_EQ(store->GetString("LEVELNAME" + k), "sandbox");
    EXPECT_EQ(store->TypeOf("HEALTH" + k), PrefType::Int);
    EXPECT_EQ(store->TypeOf("FOOD" + k), PrefType::Int);
    EXPECT_NE(store->GetString("PLAYERS").find(id + ","), std::string::npos);
    // One identity for the installation, from the first round on.
    if (uid.empty()) uid = id;
    EXPECT_EQ(id, uid);
    EXPECT_EQ(store->GetString("UID"), uid);
  }
  EXPECT_EQ(killedMidRun, kRoundsPerShard);
}

INSTANTIATE_TEST_SUITE_P(Shards, SaveKillTest, ::testing::Range(0, 4));

}  // namespace
}  // namespace gorrim
