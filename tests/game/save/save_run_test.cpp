// The game executable run twice on one data folder: the second run puts the player back
// where the first left it, with the crate it took from the sandbox's shelf.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/prefs/KeyValueStore.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/support/ChildProcess.h"

namespace gorrim {
namespace {

using namespace std::chrono_literals;

const std::string kScripts = std::string(GORRIM_SOURCE_DIR) + "/tests/game/save/";

// The value of the first store key starting with `prefix`, with the key.
std::pair<std::string, std::string> Find(const KeyValueStore& store, const std::string& prefix) {
  for (const std::string& key : store.Keys())
    if (key.rfind(prefix, 0) == 0) return {key, store.GetString(key)};
  return {};
}

TEST(SaveRunTest, TheSecondRunRestoresThePositionAndItemsOfTheFirst) {
  test::TempDir dir;
  // Seed 3 spawns the player in the west spawn area, facing the shelf with the crate: the
  // script walks up to it (W) and takes the crate (F).
  const std::vector<std::string> first = {"--headless",
                                          "--play",
                                          "sandbox",
                                          "--seed",
                                          "3",
                                          "--seconds",
                                          "7",
                                          "--data-dir",
                                          dir.path(),
                                          "--input",
                                          kScripts + "take_the_crate.json",
                                          "--log-level",
                                          "debug"};
  test::ChildProcess run1;
  ASSERT_TRUE(run1.Start(GORRIM_EXE, first, dir.File("run1.log")));
  ASSERT_EQ(run1.Wait(60s), 0) << run1.Output();
  ASSERT_NE(run1.Output().find("Saved the player record"), std::string::npos) << run1.Output();

  std::string error;
  std::string key, position, items;
  {
    auto store = KeyValueStore::Open(dir.File("prefs.db"), error);
    ASSERT_TRUE(store) << error;
    std::tie(key, position) = Find(*store, "POS");
    items = store->GetString("ITEM_" + key.substr(3));
  }
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(items, "FL4,|1,|-1,|-1,") << "the crate (catalog FL4) was not taken: the spawn for --seed 3 moved?\n"
                                      << run1.Output();
  // Up against the shelf at z -1.5, two thirds of the way from the spawn area.
  EXPECT_TRUE(position.starts_with("-11,")) << position;
  EXPECT_NE(position.find(",-2.1"), std::string::npos) << position;

  // No input this time: wherever the body stands at the end is where the record put it.
  const std::vector<std::string> second = {"--headless", "--play",     "sandbox",  "--seed",      "3",    "--seconds",
                                           "2",          "--data-dir", dir.path(), "--log-level", "debug"};
  test::ChildProcess run2;
  ASSERT_TRUE(run2.Start(GORRIM_EXE, second, dir.File("run2.log")));
  ASSERT_EQ(run2.Wait(60s), 0) << run2.Output();
  const std::string out = run2.Output();
  EXPECT_NE(out.find("Instantiat Character save : " + key.substr(3)), std::string::npos) << out;
  EXPECT_NE(out.find("Saved the player record " + key.substr(3) + " at " + position), std::string::npos)
      << "the quit save of the second run is not where the first left the player\n"
      << out;
  auto store = KeyValueStore::Open(dir.File("prefs.db"), error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->GetString(key), position);
  EXPECT_EQ(store->GetString("ITEM_" + key.substr(3)), items);
}

}  // namespace
}  // namespace gorrim
