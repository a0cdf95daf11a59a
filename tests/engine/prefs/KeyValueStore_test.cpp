/*
 * Exercises the preference store against real SQLite files: exact round trips, typed reads,
 * deletes, size limits, crashes, damaged files and locks. Setters change the open store, and Save
 * or the destructor carries the changes to the file, so most tests write, close and reopen to see
 * what really arrived. Crash tests do their writing in a forked child that is killed, and the
 * parent then reads the file. Unusable files are built by editing a good store's bytes or running
 * raw SQL on it, and must come out of a failed open unchanged.
 */
#include "engine/prefs/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <variant>

#include "tests/engine/prefs/TempDir.h"

using namespace gorrim;
using gorrim::test::ReadBytes;
using gorrim::test::TempDir;
using gorrim::test::WriteBytes;

namespace {

// Runs raw SQL against `file`, as another program would.
void Sql(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves only this helper, not the calling test, so a caller that depends on it
  // has to check for fatal failures itself.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* msg = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
  sqlite3_free(msg);
  sqlite3_close(db);
}

class KeyValueStoreTest : public ::testing::Test {
 protected:
  // Yields null when the open fails, after recording the failure together with the store's own
  // error text.
  std::unique_ptr<KeyValueStore> Open() {
    std::string error;
    auto store = KeyValueStore::Open(path, error);
    EXPECT_TRUE(store) << error;
    return store;
  }
  // Must stay above path, whose initializer calls dir.File: members are constructed in the order
  // they are declared.
  TempDir dir;
  std::string path = dir.File("prefs.db");
};

// Floats are compared by bit pattern because == treats -0.0f and 0.0f as equal and would hide a
// lost sign. The memcpy reads the bits without breaking the aliasing rules.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

TEST_F(KeyValueStoreTest, ValuesSurviveCloseAndReopenExactly) {
  using V = std::variant<std::string, int32_t, float>;
  std::string itemList;
  // Builds 188,890 bytes: 20,000 entries with 5 fixed characters each, plus 88,890 digits. That is
  // large, yet below the string limit.
  for (int i = 0; i < 20000; ++i) itemList += "item" + std::to_string(i) + ";";
  // The explicit length 4 for sensdata keeps both zero bytes; built from the bare literal, the
  // string would end at the first one.
  const std::vector<std::pair<std::string, V>> cases = {
      {"landingpage", std::string("mainmenu")},
      {"user_name", std::string("J\xC3\xBCrgen \xF0\x9F\x91\xBB")},
      {"sensdata", std::string("a\0b\0", 4)},
      {"StartScene", std::string()},
      {"PLAYERS", itemList},
      {"", std::string("empty key")},
      {std::string(300, 'k') + "/generated/slot/3", int32_t{3}},
      {"chapter2", int32_t{1}},
      {"int_min", std::numeric_limits<int32_t>::min()},
      {"int_max", std::numeric_limits<int32_t>::max()},
      {"showfps", 0.1f},
      {"neg_zero", -0.0f},
      {"denorm", std::numeric_limits<float>::denorm_min()},
      {"flt_max", -FLT_MAX},
  };
  {
    auto store = Open();
    for (const auto& [key, value] : cases) {
      std::string error;
      // The setter is picked at compile time from the type the variant holds, so each value is
      // stored under its own type.
      bool ok = std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) return store->SetString(key, v, &error);
            if constexpr (std::is_same_v<T, int32_t>) return store->SetInt(key, v, &error);
            if constexpr (std::is_same_v<T, float>) return store->SetFloat(key, v, &error);
          },
          value);
      ASSERT_TRUE(ok) << error;
    }
    std::string error;
    ASSERT_TRUE(store->Save(&error)) << error;
    EXPECT_FALSE(store->HasUnsavedChanges());
  }
  auto store = Open();
  EXPECT_EQ(store->size(), cases.size());
  for (const auto& [key, value] : cases) {
    // One key is 317 bytes long, so the trace shows only its beginning.
    SCOPED_TRACE(key.substr(0, 40));
    if (const auto* s = std::get_if<std::string>(&value)) {
      EXPECT_EQ(store->GetString(key, "missing"), *s);
    } else if (const auto* i = std::get_if<int32_t>(&value)) {
      // The defaults passed to these reads are values that no case stores, so a lost key or a
      // changed type cannot pass by accident.
      EXPECT_EQ(store->GetInt(key, 12345), *i);
    } else {
      EXPECT_EQ(Bits(store->GetFloat(key, 12345.0f)), Bits(std::get<float>(value)));
    }
  }
}

TEST_F(KeyValueStoreTest, DestructorSavesPendingChanges) {
  // The temporary store is destroyed at the end of this statement, so its destructor has written
  // the file before the next line opens it again.
  Open()->SetString("UID", "abc-123");
  EXPECT_EQ(Open()->GetString("UID"), "abc-123");
}

TEST_F(KeyValueStoreTest, MissingOrOtherTypeReadsTheDefault) {
  auto store = Open();
  store->SetInt("chapter2", 7);
  store->SetString("user_name", "Ana");
  store->SetFloat("sens", 2.5f);
  EXPECT_EQ(store->GetString("chapter2"), "");
  EXPECT_EQ(store->GetString("chapter2", "none"), "none");
  // Reads do not convert between types: the stored int 7 gives the default -1 here, not 7.0, and
  // the float 2.5 below reads as int 0, not 2.
  EXPECT_EQ(store->GetFloat("chapter2", -1.0f), -1.0f);
  EXPECT_EQ(store->GetInt("user_name", 5), 5);
  EXPECT_EQ(store->GetInt("sens"), 0);
  EXPECT_EQ(store->GetString("missing", "d"), "d");
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetFloat("missing"), 0.0f);
  EXPECT_FALSE(store->HasKey("missing"));

  // Writing another type replaces the value and its type, also across a save.
  store->SetString("chapter2", "done");
  ASSERT_TRUE(store->Save());
  store.reset();
  store = Open();
  EXPECT_EQ(store->TypeOf("chapter2"), PrefType::String);
  EXPECT_EQ(store->GetString("chapter2"), "done");
  EXPECT_EQ(store->GetInt("chapter2", -1), -1);
}

TEST_F(KeyValueStoreTest, DeletesReachTheFile) {
  {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(store->DeleteKey("b"));
    // The result tells whether the key was there, so deleting an unknown key returns false without
    // being an error.
    EXPECT_FALSE(store->DeleteKey("never"));
    store->SetInt("temp", 9);
    EXPECT_TRUE(store->DeleteKey("temp"));  // set and deleted between saves
    EXPECT_FALSE(store->HasKey("b"));
    ASSERT_TRUE(store->Save());
  }
  {
    auto store = Open();
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "c"}));
    // The clear and the later write go out in one save and must take effect in that order;
    // reversed, the new key would be wiped too.
    store->DeleteAll();
    EXPECT_EQ(store->size(), 0u);
    store->SetString("firslaunch", "no");  // written after the clear, kept
    ASSERT_TRUE(store->Save());
  }
  EXPECT_EQ(Open()->Keys(), (std::vector<std::string>{"firslaunch"}));
}

TEST_F(KeyValueStoreTest, RefusesOversizeAndNonFiniteValuesKeepingTheOldOne) {
  const std::string maxKey(KeyValueStore::kMaxKeyBytes, 'k');
  const std::string maxString(KeyValueStore::kMaxStringBytes, 's');
  struct Case {
    const char* name;
    std::function<bool(KeyValueStore&, std::string*)> set;
    const char* fragment;
  };
  const std::vector<Case> refused = {
      {"key too long", [&](KeyValueStore& s, std::string* e) { return s.SetInt(maxKey + "x", 1, e); }, "1025 bytes"},
      {"string too long", [&](KeyValueStore& s, std::string* e) { return s.SetString("k", maxString + "x", e); }, "1048577"},
      {"NaN", [](KeyValueStore& s, std::string* e) { return s.SetFloat("k", std::nanf(""), e); }, "finite"},
      {"infinity", [](KeyValueStore& s, std::string* e) { return s.SetFloat("k", -INFINITY, e); }, "finite"},
  };
  auto store = Open();
  store->SetInt("k", 7);
  ASSERT_TRUE(store->Save());
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    std::string error;
    // A refused value must leave no trace: the old 7 stays, the overlong key is not added and the
    // store does not count as changed.
    EXPECT_FALSE(c.set(*store, &error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    EXPECT_EQ(store->GetInt("k"), 7);
    EXPECT_FALSE(store->HasKey(maxKey + "x"));
    EXPECT_FALSE(store->HasUnsavedChanges());
  }
  // The limits themselves are accepted and stored.
  ASSERT_TRUE(store->SetInt(maxKey, 1));
  ASSERT_TRUE(store->SetString("k", maxString));
  // No explicit Save here: the destructor writes the two values of maximum size.
  store.reset();
  store = Open();
  EXPECT_EQ(store->GetInt(maxKey), 1);
  EXPECT_EQ(store->GetString("k"), maxString);
}

// The child saves, changes more, and is killed before saving again: the file must hold
// exactly the saved state.
TEST_F(KeyValueStoreTest, KillAfterSaveKeepsExactlyTheSavedState) {
  // The child opens its own store after the fork, as an SQLite connection must not be carried
  // across one. It leaves through _exit or a signal, so it does not run the parent's test cleanup.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::string error;
    auto store = KeyValueStore::Open(path, error);
    if (!store) _exit(2);
    store->SetInt("chapter2", 1);
    store->SetString("user_name", "Ana");
    store->SetString("landingpage", "x");
    if (!store->Save()) _exit(3);
    store->SetInt("chapter2", 2);
    store->SetString("UID", "unsaved");
    store->DeleteKey("user_name");
    store->DeleteAll();
    // SIGKILL cannot be caught, so the store's destructor does not run; a normal exit from this
    // scope would save the pending changes and defeat the test.
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exit " << WEXITSTATUS(status);
  auto store = Open();
  // Keys come back sorted, not in the order they were written: landingpage was set last but is
  // listed second.
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"chapter2", "landingpage", "user_name"}));
  EXPECT_EQ(store->GetInt("chapter2"), 1);
  EXPECT_EQ(store->GetString("user_name"), "Ana");
}

// The child saves rounds of 200 keys without pause and reports each finished save; it is
// killed at arbitrary moments, mostly in the middle of a save. Every reported round must
// be there, and no round may be half written.
TEST_F(KeyValueStoreTest, KillDuringSavesNeverLosesOrTearsARound) {
  constexpr int kKeys = 200;
  // The fixed seed repeats the same report counts and delays in each run; the exact moment of the
  // kill still varies with scheduling.
  std::mt19937 rng(7);
  int lastRound = 0;
  for (int attempt = 0; attempt < 6; ++attempt) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      std::string error;
      auto store = KeyValueStore::Open(path, error);
      if (!store) _exit(2);
      // Numbering continues from the round found in the file, so rounds keep growing across
      // attempts and can be compared with lastRound.
      for (int round = store->GetInt("round") + 1;; ++round) {
        for (int k = 0; k < kKeys; ++k)
          store->SetString("slot" + std::to_string(k), std::string(50, 'a') + std::to_string(round));
        store->SetInt("round", round);
        if (!store->Save()) _exit(3);
        // Reported only after Save has returned true, so each number the parent reads stands for a
        // round that must survive the kill.
        if (write(fds[1], &round, sizeof round) != sizeof round) _exit(4);
      }
    }
    // The parent has to close its copy of the write end; otherwise read would wait forever,
    // instead of seeing end of file, if the child died early.
    close(fds[1]);
    int reported = lastRound;
    int wanted = 1 + static_cast<int>(rng() % 4);
    // Waits for one to four reports; reported keeps the latest one, or lastRound if none arrives.
    for (int got = 0; got < wanted && read(fds[0], &reported, sizeof reported) == sizeof reported; ++got) {
    }
    // A further delay of 0 to 2999 microseconds spreads the kill over different points of the
    // following round.
    usleep(rng() % 3000);
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);

    auto store = Open();
    ASSERT_TRUE(store);
    int round = store->GetInt("round");
    // The stored round may be ahead of the reported one, since a save can finish after the
    // parent's last read or just before its report is sent.
    EXPECT_GE(round, reported);
    EXPECT_GE(round, lastRound);
    std::string expected = std::string(50, 'a') + std::to_string(round);
    // All 200 slots must carry the number stored under "round"; a mix of numbers would mean that a
    // save was only partly applied.
    for (int k = 0; k < kKeys; ++k) ASSERT_EQ(store->GetString("slot" + std::to_string(k)), expected) << "slot " << k;
    lastRound = round;
  }
  EXPECT_GT(lastRound, 0);
}

// Files that cannot be used are reported with their path and left byte for byte as found.
struct BadFile {
  const char* name;
  std::function<void(const std::string& path)> make;
  // Text that the error message must contain, which shows that the file was refused for the
  // intended reason.
  const char* fragment;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class UnusableFileTest : public KeyValueStoreTest, public ::testing::WithParamInterface<BadFile> {};

void MakeStore(const std::string& path, int keys) {
  std::string error;
  auto store = KeyValueStore::Open(path, error);
  ASSERT_TRUE(store) << error;
  // Nothing is saved explicitly: the store's destructor writes the keys when this helper returns,
  // so callers can edit the finished file at once.
  for (int i = 0; i < keys; ++i) store->SetString("key" + std::to_string(i), std::string(300, 'v'));
}

const BadFile kBadFiles[] = {
    {"Garbage",
     [](const std::string& p) {
       std::mt19937 rng(1);
       std::string bytes(8192, '\0');
       for (char& c : bytes) c = static_cast<char>(rng());
       WriteBytes(p, bytes);
     },
     "not an SQLite database"},
    {"ShortFile", [](const std::string& p) { WriteBytes(p, "SQLite"); }, "not an SQLite database"},
    {"ZeroedHeader",
     [](const std::string& p) {
       MakeStore(p, 50);
       std::string bytes = ReadBytes(p);
       // An SQLite file starts with a 100-byte header that identifies the format; the pages behind
       // it stay intact.
       std::fill(bytes.begin(), bytes.begin() + 100, '\0');
       WriteBytes(p, bytes);
     },
     "not an SQLite database"},
    {"Truncated",
     [](const std::string& p) {
       // 400 values of 300 bytes make at least 120,000 bytes, so cutting the file in half is sure
       // to remove stored data.
       MakeStore(p, 400);
       std::string bytes = ReadBytes(p);
       WriteBytes(p, bytes.substr(0, bytes.size() / 2));
     },
     "damaged"},
    {"DamagedPages",
     [](const std::string& p) {
       MakeStore(p, 400);
       std::string bytes = ReadBytes(p);
       // Leaves the first 12,288 bytes alone, so the file still looks like a valid store at its
       // start, then overwrites the first 64 bytes of each later 4096-byte block.
       for (size_t i = 4096 * 3; i < bytes.size(); i += 4096) std::fill(bytes.begin() + i, bytes.begin() + i + 64, '\xAB');
       WriteBytes(p, bytes);
     },
     "damaged"},
    {"OtherProgramsDatabase", [](const std::string& p) { Sql(p, "CREATE TABLE scores(name TEXT, points INTEGER)"); },
     "another program"},
    {"ExtraTrigger",
     [](const std::string& p) {
       MakeStore(p, 1);
       // The kv table itself is as expected; the trigger alone must be enough for refusal, because
       // it would empty the table on every insert.
       Sql(p, "CREATE TRIGGER t AFTER INSERT ON kv BEGIN DELETE FROM kv; END");
     },
     "another program"},
    {"NewerFormat",
     [](const std::string& p) {
       MakeStore(p, 1);
       Sql(p, "PRAGMA user_version=2");
     },
     "newer version"},
    {"UnknownType",
     [](const std::string& p) {
       MakeStore(p, 1);
       Sql(p, "INSERT INTO kv VALUES('odd', 9, 1)");
     },
     "unknown type 9"},
    {"IntOutOfRange",
     [](const std::string& p) {
       MakeStore(p, 1);
       // 4294967296 is 2^32: it fits SQLite's 64-bit integers but not int32_t, and cutting it to
       // 32 bits would silently give 0.
       Sql(p, "INSERT INTO kv VALUES('big', 2, 4294967296)");
     },
     "out of range"},
    {"ValueOfWrongKind",
     [](const std::string& p) {
       MakeStore(p, 1);
       Sql(p, "INSERT INTO kv VALUES('showfps', 3, 'fast')");
     },
     "does not hold a value of its type"},
};

TEST_P(UnusableFileTest, IsReportedAndLeftUnchanged) {
  GetParam().make(path);
  // Fatal failures inside make return only from the helper that hit them, so this check stops the
  // test from going on with a half-built file.
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const std::string before = ReadBytes(path);
  std::string error;
  EXPECT_FALSE(KeyValueStore::Open(path, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
  EXPECT_NE(error.find("--fresh-store"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(path), before);
  // Reading a log-mode file may leave an empty log beside it: nothing that changes it.
  EXPECT_EQ(ReadBytes(path + "-wal"), "");
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, UnusableFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, DirectoryInTheWayIsReported) {
  std::filesystem::create_directory(path);
  std::string error;
  EXPECT_FALSE(KeyValueStore::Open(path, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST_F(KeyValueStoreTest, EmptyFileBecomesANewStore) {
  // A file of zero bytes counts as a store not yet filled, unlike the six-byte ShortFile case,
  // which is refused.
  WriteBytes(path, "");
  auto store = Open();
  ASSERT_TRUE(store);
  store->SetInt("chapter2", 1);
  store.reset();
  EXPECT_EQ(Open()->GetInt("chapter2"), 1);
}

TEST_F(KeyValueStoreTest, SymbolicLinkIsFollowedToTheRealStore) {
  const std::string real = dir.File("synced.db");
  // The link's target does not exist yet, so the store has to be created at the far end without
  // replacing the link.
  std::filesystem::create_symlink(real, path);
  Open()->SetString("user_name", "Ana");
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  std::string error;
  auto store = KeyValueStore::Open(real, error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->GetString("user_name"), "Ana");
}

// Another program in the middle of a write transaction: Open and Save report it within the
// busy timeout instead of hanging, and nothing is lost once it lets go.
TEST_F(KeyValueStoreTest, StoreLockedByAnotherProgram) {
  {
    auto store = Open();
    store->SetInt("chapter2", 1);
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO kv VALUES('x', 2, 5)", nullptr, nullptr, nullptr), SQLITE_OK);
  std::string error;
  EXPECT_FALSE(KeyValueStore::Open(path, error));
  EXPECT_NE(error.find("locked by another program"), std::string::npos) << error;
  EXPECT_NE(error.find(path), std::string::npos) << error;
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);

  auto store = Open();
  store->SetInt("chapter2", 2);
  // BEGIN IMMEDIATE takes the write lock at once. The store is already open by now, so it is Save
  // that runs into the lock.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO kv VALUES('x', 2, 5)", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(store->Save(&error));
  EXPECT_NE(error.find("changes are kept"), std::string::npos) << error;
  EXPECT_TRUE(store->HasUnsavedChanges());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The failed save kept its changes, so simply calling Save again after the rollback writes them.
  EXPECT_TRUE(store->Save(&error)) << error;
  store.reset();
  EXPECT_EQ(Open()->GetInt("chapter2"), 2);
}

TEST_F(KeyValueStoreTest, FreshStoreBesideABadOne) {
  const std::string garbage = "this is not a database, just some bytes of something else";
  WriteBytes(path, garbage);
  std::string error, newPath;
  {
    auto fresh = KeyValueStore::OpenFreshBeside(path, newPath, error);
    ASSERT_TRUE(fresh) << error;
    EXPECT_EQ(newPath, dir.File("prefs.fresh-1.db"));
    EXPECT_EQ(fresh->size(), 0u);
    fresh->SetString("StartScene", "mainmenu");
  }
  std::string again = KeyValueStore::Open(newPath, error)->GetString("StartScene");
  EXPECT_EQ(again, "mainmenu");
  std::string secondPath;
  // The first fresh store still exists, so the number moves on to 2 instead of reusing or
  // overwriting it.
  EXPECT_TRUE(KeyValueStore::OpenFreshBeside(path, secondPath, error)) << error;
  EXPECT_EQ(secondPath, dir.File("prefs.fresh-2.db"));
  EXPECT_EQ(ReadBytes(path), garbage);

  EXPECT_FALSE(KeyValueStore::OpenFreshBeside(dir.File("no/such/folder/prefs.db"), newPath, error));
  EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
}

TEST(KeyValueStoreMemory, KeepsValuesWhileOpenOnly) {
  std::string error;
  auto store = KeyValueStore::Open(std::string(KeyValueStore::kMemoryPath), error);
  ASSERT_TRUE(store) << error;
  store->SetInt("showfps", 1);
  EXPECT_TRUE(store->Save(&error)) << error;
  EXPECT_EQ(store->GetInt("showfps"), 1);
  // Taking kMemoryPath for an ordinary file name would leave a file of that name behind.
  EXPECT_FALSE(std::filesystem::exists(std::string(KeyValueStore::kMemoryPath)));
}

TEST(KeyValueStoreOpen, MissingFolderIsReported) {
  TempDir dir;
  std::string path = dir.File("missing/prefs.db");
  std::string error;
  // Opening creates the database file but not the folder around it, so the message has to mention
  // the folder.
  EXPECT_FALSE(KeyValueStore::Open(path, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find("folder exists"), std::string::npos) << error;
}

}  // namespace
