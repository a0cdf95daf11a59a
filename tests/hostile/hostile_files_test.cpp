// The game executable against hostile files, one row per file: it stops with its own message
// (naming the file, the object and the field for content) and exit code, never with a crash
// or a sanitizer report, and the files it was given are byte for byte unchanged afterwards.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace gorrim {
namespace {

namespace fs = std::filesystem;

// The initial -1 also stands when the command could not be started, so such a run fails the
// exit-code checks as well.
struct GameRun {
  int code = -1;       // exit code, or -1 when the game died of a signal
  std::string output;  // stdout and stderr
};

// Runs the game through the shell and waits for it to end. `args` goes into the command line as it
// is, so callers put single quotes around paths.
GameRun RunGame(const std::string& args) {
  GameRun r;
  // Two frames let a run that finds nothing wrong end by itself. Merging stderr into stdout lets
  // the tests search one string for messages and sanitizer reports alike.
  std::string command = std::string("'") + GORRIM_EXE + "' --headless --frames 2 " + args + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  // Called only after the pipe has been read to its end, so the game cannot block on a full pipe
  // while this waits. The result is a wait status, which has to be unpacked to get the exit code.
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A file that cannot be opened yields an empty string rather than an error, so callers that need
// content must check the size.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates missing parent folders, so a name such as templates/Hall.json works, and replaces an
// existing file. The stream closes on return, before a game run can read the file.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A private folder for one case, removed afterwards.
class CaseDir {
 public:
  // mkdtemp replaces the X's in place, which is why the pattern is a writable string. Spaces
  // become underscores, so "good store" gives gorrim-hostile-good_store- plus a random ending. If
  // creation fails, path_ stays empty.
  explicit CaseDir(const std::string& name) {
    std::string pattern = (fs::temp_directory_path() / ("gorrim-hostile-" + name + "-XXXXXX")).string();
    for (char& c : pattern)
      if (c == ' ') c = '_';
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~CaseDir() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Every file under `root` with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  // Keyed by path relative to root and sorted, so == between two snapshots finds a changed, added
  // or removed file whatever order the directory walk takes. Empty folders are not recorded.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = ReadBytes(e.path());
  return files;
}

// ---- content ------------------------------------------------------------------------------

struct ContentCase {
  // Also names the case's folder and, with punctuation replaced, the test itself, so it must be
  // unique within the suite.
  const char* what;
  std::map<std::string, std::string> files;  // under the content folder; project.json is added
  const char* scene;
  // Each fragment must appear somewhere in the output; their order is not checked.
  std::vector<std::string> expected;  // fragments of the output
};

class HostileContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(HostileContent, StopsWithItsMessageAndLeavesTheFilesAlone) {
  const ContentCase& c = GetParam();
  CaseDir dir(c.what);
  // With an empty path the content would be written relative to the working directory, so the test
  // stops here.
  ASSERT_FALSE(dir.path().empty());
  const fs::path content = dir.path() / "content";
  // Written before the case's own files, so a case that brings its own project.json replaces this
  // one. "ghost" is listed without a scene file, which the build-list case depends on.
  WriteBytes(content / "project.json", R"({"scenes": ["start", "ghost"]})");
  for (const auto& [name, text] : c.files) WriteBytes(content / name, text);
  const auto before = Snapshot(content);

  // The data folder sits beside the content folder, not in it, so whatever the game stores there
  // cannot show up in the snapshot.
  GameRun r =
      RunGame("--content '" + content.string() + "' --scene " + c.scene + " --data-dir '" + (dir.path() / "data").string() + "'");
  // Bad content ends with code 1, a bad preference store with code 3.
  EXPECT_EQ(r.code, 1) << r.output;
  for (const std::string& f : c.expected)
    EXPECT_NE(r.output.find(f), std::string::npos) << "missing \"" << f << "\" in:\n" << r.output;
  // The C++ runtime prints "terminate called" for an uncaught exception, so a stop that merely
  // looks orderly is caught here.
  EXPECT_EQ(r.output.find("terminate"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output;
  EXPECT_EQ(Snapshot(content), before);
}

// The numeric rows aim at different limits. 1e400 is beyond a double, whose largest value is about
// 1.8e308. 1e39 fits a double but not a float, which ends near 3.4e38, so it can only be refused
// once the field's type is known. 18446744073709551615 is 2^64 - 1, which fits an unsigned 64-bit
// integer but not a signed one. An object without a usable name is reported by its index, as in
// House/children[0].
INSTANTIATE_TEST_SUITE_P(
    Files, HostileContent,
    ::testing::Values(
        ContentCase{
            "number too large for a double",
            {{"scenes/start.json", R"({"objects": [{"name": "House", "children": [{"name": "Body",
                       "components": [{"type": "DamageManager", "DeadReplaceLifeTime": 1e400}]}]}]})"}},
            "start",
            {"[error] scenes/start.json: House/Body: DamageManager.DeadReplaceLifeTime: the number 1e400 is out of range"}},
        ContentCase{"name that is not a string",
                    {{"scenes/start.json", R"({"objects": [{"name": "House", "children": [{"name": [1]}]}]})"}},
                    "start",
                    {"[error] scenes/start.json: House/children[0]: name: expected a string, got a list"}},
        ContentCase{"template that contains itself",
                    {{"scenes/start.json", R"({"objects": [{"name": "House", "template": "Loop"}]})"},
                     {"templates/Loop.json", R"({"children": [{"template": "Loop"}]})"}},
                    "start",
                    {"[error] templates/Loop.json: Loop/Loop: template: the templates contain each other (Loop -> Loop)"}},
        ContentCase{
            "two templates that contain each other",
            {{"scenes/start.json", R"({"objects": [{"name": "House", "template": "Hall"}]})"},
             {"templates/Hall.json", R"({"children": [{"name": "Lamp"}, {"template": "Room"}]})"},
             {"templates/Room.json", R"({"children": [{"template": "Hall"}]})"}},
            "start",
            {"[error] templates/Room.json: Room/Hall: template: the templates contain each other (Hall -> Room -> Hall)"}},
        ContentCase{"int field past 64 bits",
                    {{"scenes/start.json", R"({"objects": [{"name": "House", "components": [{"type": "DamageManager",
                       "HP": 18446744073709551615}]}]})"}},
                    "start",
                    {"[error] scenes/start.json: House: DamageManager.HP: integer 18446744073709551615 is out of range"}},
        ContentCase{
            "float field past a float",
            {{"scenes/start.json", R"({"objects": [{"name": "House", "components": [{"type": "DamageManager",
                       "DeadReplaceLifeTime": 1e39}]}]})"}},
            "start",
            {"[error] scenes/start.json: House: DamageManager.DeadReplaceLifeTime: number 1e+39 is out of range for a float"}},
        ContentCase{
            "build-list scene without a file",
            {{"scenes/start.json", R"({"objects": []})"}},
            "ghost",
            {"[warning] The build list names scene 'ghost', but scenes/ghost.json is missing",
             "[error] Scene 'ghost' couldn't be loaded because it is not in the content (scenes/ghost.json is missing)."}},
        ContentCase{"truncated scene",
                    {{"scenes/start.json", R"({"objects": [{"name": "House", "posit)"}},
                    "start",
                    {"[error] scenes/start.json: not valid JSON"}},
        ContentCase{"zero-filled scene",
                    {{"scenes/start.json", std::string(4096, '\0')}},
                    "start",
                    {"[error] scenes/start.json: not valid JSON"}},
        ContentCase{"garbage template",
                    {{"scenes/start.json", R"({"objects": [{"name": "House", "template": "Junk"}]})"},
                     {"templates/Junk.json", "\x89PNG\r\n\x1a\n\xff\xfe garbage"}},
                    "start",
                    {"[error] templates/Junk.json: not valid JSON"}},
        ContentCase{"objects nested past the limit",
                    {{"scenes/start.json",
                      [] {
                        // Well-formed JSON with 80 objects inside one another and a Leaf in the
                        // innermost, 81 levels against a limit of 64, so the depth is the only
                        // reason to refuse it.
                        std::string s = R"({"objects": [)";
                        for (int i = 0; i < 80; ++i) s += R"({"name": "N", "children": [)";
                        s += R"({"name": "Leaf"})";
                        // Each opener left one list and one object open, so 80 closers match them;
                        // the return adds the pair for the outer "objects" list.
                        for (int i = 0; i < 80; ++i) s += "]}";
                        return s + "]}";
                      }()}},
                    "start",
                    {"[error] scenes/start.json: ", "objects nested deeper than 64 levels"}},
        ContentCase{"foreign project file",
                    {{"project.json", R"({"name": "another game", "version": 3})"}},
                    "start",
                    {"project.json: unknown key \"name\""}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name. Two texts
      // that differ only in punctuation would collide.
      std::string n = info.param.what;
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// ---- preference stores -------------------------------------------------------------------

// A store the game itself wrote: one short run on a fresh data folder.
const std::string& GoodStore() {
  // The static runs the game once, on the first call; later calls share the same bytes, and the
  // folder is gone by then.
  static const std::string bytes = [] {
    CaseDir dir("good store");
    GameRun r = RunGame("--data-dir '" + dir.path().string() + "'");
    // EXPECT rather than ASSERT, because the lambda returns a value. A failed run is caught again
    // by the size check in HostileStore.
    EXPECT_EQ(r.code, 0) << r.output;
    return ReadBytes(dir.path() / "prefs.db");
  }();
  return bytes;
}

// sqlite3_open creates a missing file, so this can also build a database from nothing. A failed
// ASSERT leaves only this helper, not the test that called it.
void Sql(const fs::path& db, const char* sql) {
  sqlite3* c = nullptr;
  ASSERT_EQ(sqlite3_open(db.string().c_str(), &c), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(c, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(c);
  sqlite3_close(c);
}

struct StoreCase {
  const char* what;
  // Called with a path inside a new, empty folder; nothing exists at db until this puts it there.
  std::function<void(const fs::path& db)> make;  // writes the store file (or folder) at db
  std::vector<std::string> expected;
};

class HostileStore : public ::testing::TestWithParam<StoreCase> {};

TEST_P(HostileStore, StopsWithItsMessageAndLeavesTheStoreAlone) {
  const StoreCase& c = GetParam();
  // An SQLite file starts with a 100-byte header, so anything shorter is no store, and the rows
  // that cut or overwrite these bytes would prove nothing.
  ASSERT_GT(GoodStore().size(), 100u);
  CaseDir dir(c.what);
  const fs::path db = dir.path() / "prefs.db";
  c.make(db);
  // The folder case has no bytes to compare; it keeps an empty string and skips the comparisons
  // below.
  const std::string before = fs::is_regular_file(db) ? ReadBytes(db) : std::string();

  GameRun r = RunGame("--data-dir '" + dir.path().string() + "'");
  EXPECT_EQ(r.code, 3) << r.output;
  for (const std::string& f : c.expected)
    EXPECT_NE(r.output.find(f), std::string::npos) << "missing \"" << f << "\" in:\n" << r.output;
  EXPECT_NE(r.output.find("--fresh-store"), std::string::npos) << "the message says how to go on:\n" << r.output;
  EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output;
  if (fs::is_regular_file(db)) {
    EXPECT_EQ(ReadBytes(db), before) << "the store was changed";
  }

  // With the player's agreement the game starts on a fresh store beside it, the bad one kept.
  if (fs::is_regular_file(db)) {
    GameRun fresh = RunGame("--fresh-store --data-dir '" + dir.path().string() + "'");
    EXPECT_EQ(fresh.code, 0) << fresh.output;
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "prefs.fresh-1.db"));
    // Compared a second time because the --fresh-store run also had the chance to touch the old
    // file.
    EXPECT_EQ(ReadBytes(db), before) << "the store was changed";
  }
}

// The expected message depends on how much of the file is still recognisable. Half a store keeps
// its SQLite header and counts as damaged, while zeros and noise have none and are not taken for a
// store at all.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileStore,
    ::testing::Values(
        StoreCase{"truncated store",
                  [](const fs::path& db) { WriteBytes(db, GoodStore().substr(0, GoodStore().size() / 2)); },
                  {"cannot be used: the file is damaged"}},
        StoreCase{"zero-filled store",
                  [](const fs::path& db) { WriteBytes(db, std::string(GoodStore().size(), '\0')); },
                  {"cannot be used: it is not a preference store"}},
        StoreCase{"garbage store",
                  [](const fs::path& db) {
                    std::string junk(8192, '\0');
                    // A fixed non-zero seed gives the same noise in every run. Zero would not do,
                    // since shifts and xors of zero stay zero.
                    uint32_t x = 2463534242u;
                    for (char& ch : junk) {
                      x ^= x << 13, x ^= x >> 17, x ^= x << 5;
                      ch = static_cast<char>(x);
                    }
                    WriteBytes(db, junk);
                  },
                  {"cannot be used: it is not a preference store"}},
        StoreCase{"store with a damaged header",
                  [](const fs::path& db) {
                    std::string bytes = GoodStore();
                    // SQLite's signature string fills the first 16 bytes. The rest stays intact,
                    // so the game can tell a damaged header from a file that was never a store.
                    for (size_t i = 0; i < 16; ++i) bytes[i] = 'x';
                    WriteBytes(db, bytes);
                  },
                  {"header is damaged"}},
        StoreCase{"database of another program",
                  [](const fs::path& db) {
                    Sql(db, "CREATE TABLE invoices(id INTEGER PRIMARY KEY, total REAL); INSERT INTO invoices VALUES(1, 9.5)");
                  },
                  {"cannot be used: it is an SQLite database of another program"}},
        StoreCase{"store of a newer game",
                  [](const fs::path& db) {
                    WriteBytes(db, GoodStore());
                    // Only the version number differs from a good store, so the refusal must come
                    // from it; the 7 returns in the message as "format 7".
                    Sql(db, "PRAGMA user_version=7");
                  },
                  {"written by a newer version of the game (format 7)"}},
        StoreCase{"store with a damaged entry",
                  [](const fs::path& db) {
                    WriteBytes(db, GoodStore());
                    // The database itself stays valid; only the type number 9 in this row is
                    // unknown, so the fault shows when entries are read, not when the file is
                    // opened.
                    Sql(db, "INSERT INTO kv VALUES('chapter2', 9, 1)");
                  },
                  {"holds a damaged entry: the entry \"chapter2\" has an unknown type 9"}},
        StoreCase{
            "store with a write cut short",
            [](const fs::path& db) {
              // A program that dies inside a transaction of a database in rollback-journal
              // mode, after its changes reached the file: the journal beside it is hot.
              pid_t pid = fork();
              // The connection is opened in the child because an SQLite connection must not be
              // carried across a fork.
              if (pid == 0) {
                sqlite3* c = nullptr;
                sqlite3_open(db.string().c_str(), &c);
                // With a cache of one page, SQLite has to write changed pages to the file before
                // any commit. 2000 rows of 128 hex characters each, about 256 KB, far exceed it,
                // and the transaction is never committed.
                sqlite3_exec(
                    c,
                    "PRAGMA cache_size=1; CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL);"
                    "PRAGMA user_version=1; BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                    "2000) "
                    "INSERT INTO kv SELECT 'k' || i, 1, hex(randomblob(64)) FROM n;",
                    nullptr, nullptr, nullptr);
                // Leaves without closing the connection, which would roll back and remove the
                // journal, and without running the exit handlers inherited from the test program.
                _exit(0);
              }
              int status = 0;
              // The child must be gone, and its file locks with it, before the game opens the
              // store; otherwise the store could look locked instead of cut short.
              waitpid(pid, &status, 0);
              // Confirms that the setup worked: without a filled journal there is nothing for the
              // game to detect.
              ASSERT_GT(fs::file_size(db.string() + "-journal"), 0u);
            },
            {"a write to it was cut short and its journal"}},
        StoreCase{
            "folder instead of a store", [](const fs::path& db) { fs::create_directories(db); }, {"it is not a regular file"}}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// Another program inside a write transaction: the game waits briefly, then stops with the
// reason instead of hanging, and the other program's work is not disturbed.
TEST(HostileStoreLock, AStoreLockedByAnotherProgramStopsTheGameAtOnce) {
  CaseDir dir("locked store");
  const fs::path db = dir.path() / "prefs.db";
  WriteBytes(db, GoodStore());
  // Read before the lock is taken. On POSIX, closing any descriptor of a file drops the process's
  // fcntl locks on it, so reading the store during the transaction could release the lock held
  // through `other`.
  const std::string before = ReadBytes(db);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db.string().c_str(), &other), SQLITE_OK);
  // EXCLUSIVE takes the lock at BEGIN instead of at the first write. The transaction stays open
  // during the whole game run, because RunGame returns only when the game has ended.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO kv VALUES('other', 2, 5)", nullptr, nullptr, nullptr), SQLITE_OK);
  GameRun r = RunGame("--data-dir '" + dir.path().string() + "'");
  EXPECT_EQ(r.code, 3) << r.output;
  EXPECT_NE(r.output.find("is locked by another program"), std::string::npos) << r.output;
  // ROLLBACK succeeds only while a transaction is open, so this also shows that the game's attempt
  // did not end it.
  EXPECT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // Compared after the rollback and close, so neither the game nor the abandoned insert may have
  // left a trace in the file.
  EXPECT_EQ(ReadBytes(db), before);
}

}  // namespace
}  // namespace gorrim
