/*
 * Checks the preference functions and the Prefs system behind them, first with nothing attached
 * and then with stores opened on files. The free functions in prefs act on the current world, so
 * the tests that call them open a World::Scope first. Persistence is proved by opening a file
 * again with OpenAt after its earlier store was replaced or its world ended.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include "tests/engine/prefs/TempDir.h"

using namespace gorrim;
using gorrim::test::TempDir;

namespace {

std::unique_ptr<KeyValueStore> OpenAt(const std::string& path) {
  std::string error;
  // A failed open marks the test as failed with the store's own error text, but the test runs on.
  auto store = KeyValueStore::Open(path, error);
  EXPECT_TRUE(store) << error;
  return store;
}

TEST(Prefs, FacadeUsesAMemoryStoreUntilOneIsAttached) {
  World world;
  World::Scope scope(world);
  EXPECT_EQ(prefs::GetInt("showfps", -1), -1);
  EXPECT_TRUE(prefs::SetInt("showfps", 1));
  EXPECT_TRUE(prefs::SetString("user_name", "Ana"));
  EXPECT_TRUE(prefs::SetFloat("sens", 0.5f));
  EXPECT_EQ(prefs::GetInt("showfps"), 1);
  EXPECT_EQ(prefs::GetString("user_name"), "Ana");
  EXPECT_EQ(prefs::GetFloat("sens"), 0.5f);
  // The key holds a string, so a float read yields the caller's default of 2.0.
  EXPECT_EQ(prefs::GetFloat("user_name", 2.0f), 2.0f);
  EXPECT_TRUE(prefs::HasKey("sens"));
  prefs::DeleteKey("sens");
  EXPECT_FALSE(prefs::HasKey("sens"));
  EXPECT_TRUE(prefs::Save());
  EXPECT_FALSE(world.system<Prefs>().persistent());
  prefs::DeleteAll();
  EXPECT_FALSE(prefs::HasKey("showfps"));
}

TEST(Prefs, AttachedStoreIsSavedWhenTheWorldGoes) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  {
    // The inner block ends the world before the file is reopened, so both values must come from
    // disk.
    World world;
    world.system<Prefs>().Attach(OpenAt(path));
    World::Scope scope(world);
    prefs::SetString("StartScene", "mainmenu");
    ASSERT_TRUE(prefs::Save());
    prefs::SetInt("chapter2", 1);  // saved by the system's flush when the world ends
  }
  auto store = OpenAt(path);
  EXPECT_EQ(store->GetString("StartScene"), "mainmenu");
  EXPECT_EQ(store->GetInt("chapter2"), 1);
}

TEST(Prefs, AttachSavesThePreviousStore) {
  TempDir dir;
  World world;
  Prefs& p = world.system<Prefs>();
  p.Attach(OpenAt(dir.File("first.db")));
  p.SetInt("firslaunch", 1);
  p.Attach(OpenAt(dir.File("second.db")));
  EXPECT_TRUE(p.persistent());
  // Attaching swaps stores and carries no keys over: the new one starts without the value.
  EXPECT_FALSE(p.store().HasKey("firslaunch"));
  p.Attach(nullptr);
  EXPECT_FALSE(p.persistent());
  EXPECT_EQ(OpenAt(dir.File("first.db"))->GetInt("firslaunch"), 1);
}

TEST(Prefs, RefusedValuesAreLogged) {
  World world;
  World::Scope scope(world);
  prefs::SetInt("UID", 4);
  // One byte over the limit is refused, and the earlier 4 must survive.
  EXPECT_FALSE(prefs::SetString("UID", std::string(KeyValueStore::kMaxStringBytes + 1, 'x')));
  EXPECT_FALSE(prefs::SetInt(std::string(KeyValueStore::kMaxKeyBytes + 1, 'k'), 1));
  EXPECT_TRUE(world.log().ContainsFragment("\"UID\" was refused"));
  EXPECT_TRUE(world.log().ContainsFragment("keys are limited to 1024 bytes"));
  EXPECT_EQ(prefs::GetInt("UID"), 4);
}

}  // namespace
