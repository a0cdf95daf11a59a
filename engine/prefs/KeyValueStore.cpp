#include "engine/prefs/KeyValueStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <variant>

namespace gorrim {

namespace {

// Long enough to ride out another copy of the game saving at the same moment, short enough
// that a store held by a stuck program is reported instead of hanging the start.
constexpr int kBusyTimeoutMs = 500;
// Format version kept in the file's user_version; a new store is stamped with it below
// ("PRAGMA user_version=1"), so change both together.
constexpr int kSchemaVersion = 1;
// Compared byte for byte with what the file declares: anything else was not written by us.
constexpr const char* kCreateTable = "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL)";
constexpr const char* kProceedHint =
    "The file was left unchanged. Move or repair it, or start the game with --fresh-store to continue with a new "
    "store beside it";

// Variant index + 1 is the PrefType written to the file.
using StoredValue = std::variant<std::string, int32_t, float>;

PrefType TypeOfValue(const StoredValue& v) { return static_cast<PrefType>(v.index() + 1); }

// Keys go into messages; a generated one can be long or binary.
std::string Shown(std::string_view key) {
  constexpr size_t kShown = 64;
  std::string out(key.substr(0, kShown));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  if (key.size() > kShown) out += "...";
  return out;
}

std::string Unusable(const std::string& path, std::string_view what) {
  return fmt::format("The preference store \"{}\" cannot be used: {}. {}.", path, what, kProceedHint);
}

std::string Locked(const std::string& path, std::string_view detail) {
  return fmt::format(
      "The preference store \"{}\" is locked by another program ({}). The file was left unchanged. Close the other "
      "program (another copy of the game?) and start again, or start with --fresh-store to use a new store beside it.",
      path, detail);
}

bool IsBusy(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The message for a failed SQLite call while reading an existing store.
std::string ReadFailure(const std::string& path, sqlite3* db, int rc) {
  const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Locked(path, msg);
    case SQLITE_NOTADB: return Unusable(path, "it is not a preference store (not an SQLite database)");
    case SQLITE_CORRUPT: return Unusable(path, fmt::format("the file is damaged ({})", msg));
    case SQLITE_READONLY: {
      // A rollback journal beside it: a write was cut short (a crash, a kill) and only a
      // writer may undo it, which this check never is.
      struct stat st {};
      if (stat((path + "-journal").c_str(), &st) == 0 && st.st_size > 0)
        return Unusable(path, fmt::format("a write to it was cut short and its journal \"{}-journal\" still has to be rolled "
                                          "back (opening the file once with the sqlite3 tool does that)",
                                          path));
      return Unusable(path, msg);
    }
    default: return Unusable(path, msg);
  }
}

class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }
  int Prepare(sqlite3* db, const char* sql) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  }
  sqlite3_stmt* get() const { return stmt_; }
  // One step of a statement that returns no rows; leaves it ready for the next use.
  int Run() {
    int rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

class Connection {
 public:
  Connection() = default;
  Connection(const Connection&) = delete;
  ~Connection() { sqlite3_close_v2(db_); }
  int Open(const std::string& path, int flags) {
    // One connection per store, used from one thread: SQLite's own locking would be waste.
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    }
    return rc;
  }
  sqlite3* get() const { return db_; }
  // Runs one fixed statement; `firstText` receives the first column of its first row.
  int Exec(const char* sql, std::string* firstText = nullptr) {
    Statement s;
    int rc = s.Prepare(db_, sql);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
      if (first && firstText) {
        const auto* t = sqlite3_column_text(s.get(), 0);
        *firstText = t ? reinterpret_cast<const char*>(t) : "";
      }
      first = false;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

 private:
  sqlite3* db_ = nullptr;
};

enum class FileState { Missing, Empty, Existing };

// Looks at the file before SQLite does, so that the common faults get a plain message and a
// file that is not ours is never handed to SQLite for writing.
bool InspectFile(const std::string& path, FileState& state, std::string& error) {
  // A symbolic link is followed: players link the data folder's files to synced places.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) {
      state = FileState::Missing;
      return true;
    }
    error = Unusable(path, fmt::format("it cannot be read ({})", std::strerror(errno)));
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = Unusable(path, "it is not a regular file");
    return false;
  }
  // An empty file holds nothing to lose: it is what a first start interrupted before its
  // first write leaves behind, so it becomes a new store.
  if (st.st_size == 0) {
    state = FileState::Empty;
    return true;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Unusable(path, fmt::format("it cannot be read ({})", std::strerror(errno)));
    return false;
  }
  static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  char header[sizeof kMagic] = {};
  ssize_t got = ::read(fd, header, sizeof header);
  ::close(fd);
  if (got != static_cast<ssize_t>(sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
    error = Unusable(path, "it is not a preference store (not an SQLite database, or its header is damaged)");
    return false;
  }
  state = FileState::Existing;
  return true;
}

// Checks one stored row and converts it. Returns an empty string when it is sound.
std::string ReadRow(sqlite3_stmt* row, std::string& key, StoredValue& value) {
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return "an entry has a key that is not text";
  key.assign(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)), static_cast<size_t>(sqlite3_column_bytes(row, 0)));
  if (key.size() > KeyValueStore::kMaxKeyBytes) return fmt::format("the key \"{}\" is {} bytes long", Shown(key), key.size());
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return fmt::format("the entry \"{}\" has no type", Shown(key));
  int64_t type = sqlite3_column_int64(row, 1);
  int valueType = sqlite3_column_type(row, 2);
  switch (type) {
    case static_cast<int>(PrefType::String): {
      if (valueType != SQLITE_TEXT) break;
      size_t n = static_cast<size_t>(sqlite3_column_bytes(row, 2));
      if (n > KeyValueStore::kMaxStringBytes) return fmt::format("the string \"{}\" is {} bytes long", Shown(key), n);
      value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 2)), n);
      return {};
    }
    case static_cast<int>(PrefType::Int): {
      if (valueType != SQLITE_INTEGER) break;
      int64_t v = sqlite3_column_int64(row, 2);
      if (v < INT32_MIN || v > INT32_MAX) return fmt::format("the int \"{}\" is out of range ({})", Shown(key), v);
      value = static_cast<int32_t>(v);
      return {};
    }
    case static_cast<int>(PrefType::Float): {
      if (valueType != SQLITE_FLOAT) break;
      double v = sqlite3_column_double(row, 2);
      if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return fmt::format("the float \"{}\" is out of range", Shown(key));
      value = static_cast<float>(v);
      return {};
    }
    default: return fmt::format("the entry \"{}\" has an unknown type {}", Shown(key), type);
  }
  return fmt::format("the entry \"{}\" does not hold a value of its type", Shown(key));
}

using ValueMap = std::map<std::string, StoredValue, std::less<>>;

// Reads and checks an existing store over a read-only connection: a read-only connection
// never writes the file, not even the checkpoint SQLite makes when the last connection to a
// WAL database closes, so a file refused here is left exactly as it was.
bool ReadExisting(const std::string& path, ValueMap& values, std::string& error) {
  Connection c;
  int rc = c.Open(path, SQLITE_OPEN_READONLY);
  if (rc != SQLITE_OK) {
    error = ReadFailure(path, c.get(), rc);
    return false;
  }
  // Nothing in the file may run code of its own while we look at it.
  c.Exec("PRAGMA trusted_schema=OFF");

  {
    Statement check;
    if ((rc = check.Prepare(c.get(), "PRAGMA quick_check")) != SQLITE_OK) {
      error = ReadFailure(path, c.get(), rc);
      return false;
    }
    std::string problems;
    int rows = 0;
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
      std::string line = t ? t : "";
      if (line == "ok") continue;
      if (rows++ < 3) problems += (problems.empty() ? "" : "; ") + line;
    }
    if (rc != SQLITE_DONE) {
      error = ReadFailure(path, c.get(), rc);
      return false;
    }
    if (!problems.empty()) {
      error = Unusable(path, fmt::format("the file is damaged ({})", problems));
      return false;
    }
  }

  std::string versionText;
  if ((rc = c.Exec("PRAGMA user_version", &versionText)) != SQLITE_OK) {
    error = ReadFailure(path, c.get(), rc);
    return false;
  }
  int version = std::atoi(versionText.c_str());
  bool hasTable = false;
  {
    Statement schema;
    if ((rc = schema.Prepare(c.get(), "SELECT type, name, sql FROM sqlite_schema")) != SQLITE_OK) {
      error = ReadFailure(path, c.get(), rc);
      return false;
    }
    int objects = 0;
    bool foreign = false;
    while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
      auto text = [&](int col) {
        const auto* t = sqlite3_column_text(schema.get(), col);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
      };
      std::string type = text(0), name = text(1), sql = text(2);
      ++objects;
      if (type == "table" && name == "kv" && sql == kCreateTable) hasTable = true;
      else if (!(type == "index" && name == "sqlite_autoindex_kv_1")) foreign = true;
    }
    if (rc != SQLITE_DONE) {
      error = ReadFailure(path, c.get(), rc);
      return false;
    }
    // A database with nothing in it is taken over as a new store.
    if (objects == 0 && version == 0) return true;
    if (version > kSchemaVersion) {
      error = Unusable(path, fmt::format("it was written by a newer version of the game (format {})", version));
      return false;
    }
    if (!hasTable || foreign || version != kSchemaVersion) {
      error = Unusable(path, "it is an SQLite database of another program, not a preference store");
      return false;
    }
  }

  Statement rows;
  if ((rc = rows.Prepare(c.get(), "SELECT key, type, value FROM kv")) != SQLITE_OK) {
    error = ReadFailure(path, c.get(), rc);
    return false;
  }
  ValueMap loaded;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    std::string key;
    StoredValue value;
    std::string problem = ReadRow(rows.get(), key, value);
    if (!problem.empty()) {
      error = Unusable(path, fmt::format("it holds a damaged entry: {}", problem));
      return false;
    }
    loaded.emplace(std::move(key), std::move(value));
  }
  if (rc != SQLITE_DONE) {
    error = ReadFailure(path, c.get(), rc);
    return false;
  }
  values = std::move(loaded);
  return true;
}

}  // namespace

void RemoveDatabaseFiles(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((path + suffix).c_str());
}

// Files "<store>.creating-<pid>" left by a start that was killed while it made the store.
void RemoveAbandonedCreations(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path p(path);
  const std::string prefix = p.filename().string() + ".creating-";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(p.parent_path().empty() ? fs::path(".") : p.parent_path(), ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
    if (pid <= 0 || end == name.c_str() + prefix.size()) continue;
    if (*end != '\0' && std::string_view(end) != "-wal" && std::string_view(end) != "-shm" && std::string_view(end) != "-journal")
      continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still being made
    ::unlink(e.path().c_str());
  }
}

// Makes a new store whole under a name of its own and only then puts it in place: until a
// store is in WAL mode SQLite keeps a rollback journal beside it, and a kill at that moment
// would leave a half-made file that only a writer could repair. Where a missing file was
// expected and another copy of the game made one meanwhile, that one is kept.
bool CreateStore(const std::string& path, bool replaceEmpty, std::string& error) {
  const std::string temp = path + ".creating-" + std::to_string(::getpid());
  RemoveDatabaseFiles(temp);
  auto fail = [&](std::string_view why) {
    error = fmt::format("The preference store \"{}\" cannot be created ({}). Check that its folder exists and is writable.", path,
                        why);
    RemoveDatabaseFiles(temp);
    return false;
  };
  {
    Connection c;
    int rc = c.Open(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc != SQLITE_OK) return fail(c.get() ? sqlite3_errmsg(c.get()) : sqlite3_errstr(rc));
    std::string mode;
    if (c.Exec("PRAGMA journal_mode=WAL", &mode) != SQLITE_OK || mode != "wal")
      return fail("the file system does not support the write-ahead log");
    if (c.Exec("PRAGMA synchronous=FULL") != SQLITE_OK || c.Exec("BEGIN IMMEDIATE") != SQLITE_OK ||
        c.Exec(kCreateTable) != SQLITE_OK || c.Exec("PRAGMA user_version=1") != SQLITE_OK || c.Exec("COMMIT") != SQLITE_OK)
      return fail(sqlite3_errmsg(c.get()));
  }  // closing the only connection folds the log into the file, synced, and removes the log
  if (replaceEmpty) {
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(std::strerror(errno));
  } else {
    if (::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) return fail(std::strerror(errno));
    ::unlink(temp.c_str());
  }
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(path).parent_path();
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);  // the new name survives a crash too
    ::close(fd);
  }
  RemoveAbandonedCreations(path);
  return true;
}

struct KeyValueStore::Impl {
  Connection db;  // declared first so that the statements are finalized before it closes
  Statement begin, commit, rollback, upsert, erase, eraseAll;
  ValueMap values;
  // Keys changed since the last save; a key missing from `values` is to be deleted.
  std::set<std::string, std::less<>> dirty;
  bool clearAll = false;

  // Opens the connection that saves; also proves that no other program holds the write lock.
  bool OpenWritable(const std::string& path, bool memory, std::string& error) {
    int rc = db.Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc != SQLITE_OK) {
      error = fmt::format(
          "The preference store \"{}\" cannot be opened for writing ({}). Check that its folder exists and is writable.", path,
          db.get() ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc));
      return false;
    }
    auto failed = [&](int code, std::string_view step) {
      if (IsBusy(code)) error = Locked(path, sqlite3_errmsg(db.get()));
      else
        error = fmt::format("The preference store \"{}\" cannot be prepared for writing ({}: {}).", path, step,
                            sqlite3_errmsg(db.get()));
      return false;
    };
    db.Exec("PRAGMA trusted_schema=OFF");
    if (!memory) {
      // WAL: a commit is one append to the log, synced, so a crash mid-save leaves the last
      // committed state; readers of another copy of the game never block the save.
      std::string mode;
      if ((rc = db.Exec("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return failed(rc, "journal mode");
      if (mode != "wal") return failed(SQLITE_ERROR, "the file system does not support the write-ahead log");
    }
    if ((rc = db.Exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return failed(rc, "synchronous");
    if ((rc = begin.Prepare(db.get(), "BEGIN IMMEDIATE")) != SQLITE_OK) return failed(rc, "prepare");
    if ((rc = commit.Prepare(db.get(), "COMMIT")) != SQLITE_OK) return failed(rc, "prepare");
    if ((rc = rollback.Prepare(db.get(), "ROLLBACK")) != SQLITE_OK) return failed(rc, "prepare");

    if ((rc = begin.Run()) != SQLITE_OK) return failed(rc, "begin");
    std::string version;
    rc = db.Exec("PRAGMA user_version", &version);
    if (rc == SQLITE_OK && std::atoi(version.c_str()) == 0) {
      rc = db.Exec(kCreateTable);
      if (rc == SQLITE_OK) rc = db.Exec("PRAGMA user_version=1");
    }
    if (rc == SQLITE_OK) rc = commit.Run();
    if (rc != SQLITE_OK) {
      if (!sqlite3_get_autocommit(db.get())) rollback.Run();
      return failed(rc, "create");
    }

    if ((rc = upsert.Prepare(db.get(),
                             "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
                             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value")) != SQLITE_OK)
      return failed(rc, "prepare");
    if ((rc = erase.Prepare(db.get(), "DELETE FROM kv WHERE key = ?1")) != SQLITE_OK) return failed(rc, "prepare");
    if ((rc = eraseAll.Prepare(db.get(), "DELETE FROM kv")) != SQLITE_OK) return failed(rc, "prepare");
    return true;
  }
};

KeyValueStore::KeyValueStore(std::string path, std::unique_ptr<Impl> impl) : path_(std::move(path)), impl_(std::move(impl)) {}

KeyValueStore::~KeyValueStore() {
  std::string error;
  if (!Save(&error)) spdlog::error("{}", error);
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path, std::string& error) {
  auto impl = std::make_unique<Impl>();
  bool memory = path == kMemoryPath;
  if (!memory) {
    FileState state;
    if (!InspectFile(path, state, error)) return nullptr;
    if (state == FileState::Existing && !ReadExisting(path, impl->values, error)) return nullptr;
    if (state != FileState::Existing && !CreateStore(path, state == FileState::Empty, error)) return nullptr;
  }
  if (!impl->OpenWritable(path, memory, error)) return nullptr;
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(path, std::move(impl)));
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenFreshBeside(const std::string& badPath, std::string& newPath,
                                                              std::string& error) {
  namespace fs = std::filesystem;
  if (badPath.empty() || badPath == kMemoryPath) {
    error = fmt::format("A fresh preference store needs the path of a file to put it beside, not \"{}\".", badPath);
    return nullptr;
  }
  fs::path bad(badPath);
  std::string stem = bad.stem().string();
  constexpr int kMaxAttempts = 1000;
  for (int n = 1; n <= kMaxAttempts; ++n) {
    fs::path candidate = bad.parent_path() / fmt::format("{}.fresh-{}.db", stem, n);
    std::string name = candidate.string();
    // A log left by an earlier store of that name would be replayed into the new one.
    struct stat st {};
    if (lstat((name + "-wal").c_str(), &st) == 0) continue;
    // Claiming the name with O_EXCL keeps two starts from sharing one fresh store.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = fmt::format("A fresh preference store cannot be created at \"{}\" ({}). Check that the folder is writable.", name,
                          std::strerror(errno));
      return nullptr;
    }
    ::close(fd);
    auto store = Open(name, error);
    if (!store) {
      ::unlink(name.c_str());
      return nullptr;
    }
    newPath = name;
    return store;
  }
  error = fmt::format("No fresh preference store can be created beside \"{}\": {} earlier ones are in the way. Remove some.",
                      badPath, kMaxAttempts);
  return nullptr;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view def) const {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return std::string(def);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(def);
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t def) const {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return def;
  const auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : def;
}

float KeyValueStore::GetFloat(std::string_view key, float def) const {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return def;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

bool KeyValueStore::HasKey(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }

std::optional<PrefType> KeyValueStore::TypeOf(std::string_view key) const {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return std::nullopt;
  return TypeOfValue(it->second);
}

size_t KeyValueStore::size() const { return impl_->values.size(); }

std::vector<std::string> KeyValueStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(impl_->values.size());
  for (const auto& [k, v] : impl_->values) keys.push_back(k);
  return keys;
}

namespace {

bool CheckKey(std::string_view key, std::string* error) {
  if (key.size() <= KeyValueStore::kMaxKeyBytes) return true;
  if (error)
    *error = fmt::format("The preference key \"{}\" was refused: it is {} bytes long, keys are limited to {} bytes.", Shown(key),
                         key.size(), KeyValueStore::kMaxKeyBytes);
  return false;
}

void Put(ValueMap& values, std::set<std::string, std::less<>>& dirty, std::string_view key, StoredValue&& value) {
  auto it = values.find(key);
  if (it == values.end()) values.emplace(std::string(key), std::move(value));
  else it->second = std::move(value);
  if (dirty.find(key) == dirty.end()) dirty.emplace(key);
}

}  // namespace

bool KeyValueStore::SetString(std::string_view key, std::string_view value, std::string* error) {
  if (!CheckKey(key, error)) return false;
  if (value.size() > kMaxStringBytes) {
    if (error)
      *error = fmt::format("The preference \"{}\" was refused: the string is {} bytes long, strings are limited to {} bytes.",
                           Shown(key), value.size(), kMaxStringBytes);
    return false;
  }
  Put(impl_->values, impl_->dirty, key, std::string(value));
  return true;
}

bool KeyValueStore::SetInt(std::string_view key, int32_t value, std::string* error) {
  if (!CheckKey(key, error)) return false;
  Put(impl_->values, impl_->dirty, key, value);
  return true;
}

bool KeyValueStore::SetFloat(std::string_view key, float value, std::string* error) {
  if (!CheckKey(key, error)) return false;
  // SQLite stores NaN as NULL, and an infinite setting is a bug upstream: refuse both.
  if (!std::isfinite(value)) {
    if (error) *error = fmt::format("The preference \"{}\" was refused: the float is not a finite number.", Shown(key));
    return false;
  }
  Put(impl_->values, impl_->dirty, key, value);
  return true;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return false;
  impl_->values.erase(it);
  if (impl_->dirty.find(key) == impl_->dirty.end()) impl_->dirty.emplace(key);
  return true;
}

void KeyValueStore::DeleteAll() {
  impl_->values.clear();
  impl_->dirty.clear();
  impl_->clearAll = true;
}

bool KeyValueStore::HasUnsavedChanges() const { return impl_->clearAll || !impl_->dirty.empty(); }

std::vector<std::string> KeyValueStore::UnsavedKeys() const { return {impl_->dirty.begin(), impl_->dirty.end()}; }

bool KeyValueStore::UnsavedDeleteAll() const { return impl_->clearAll; }

bool KeyValueStore::Save(std::string* error) {
  Impl& s = *impl_;
  if (!HasUnsavedChanges()) return true;
  sqlite3* db = s.db.get();
  auto failed = [&](int rc, std::string_view step) {
    std::string msg = fmt::format(
        "Saving the preference store \"{}\" failed ({}: {}). The file keeps its previous state; the changes are kept and "
        "the next save tries again.",
        path_, step, sqlite3_errmsg(db));
    if (IsBusy(rc)) msg += " Another program (another copy of the game?) is writing to it.";
    if (!sqlite3_get_autocommit(db)) s.rollback.Run();
    if (error) *error = std::move(msg);
    return false;
  };

  int rc = s.begin.Run();
  if (rc != SQLITE_OK) return failed(rc, "begin");
  if (s.clearAll && (rc = s.eraseAll.Run()) != SQLITE_OK) return failed(rc, "delete all");
  for (const std::string& key : s.dirty) {
    auto it = s.values.find(key);
    if (it == s.values.end()) {
      sqlite3_bind_text(s.erase.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if ((rc = s.erase.Run()) != SQLITE_OK) return failed(rc, "delete");
      continue;
    }
    sqlite3_stmt* up = s.upsert.get();
    sqlite3_bind_text(up, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(up, 2, static_cast<int>(TypeOfValue(it->second)));
    if (const auto* text = std::get_if<std::string>(&it->second))
      sqlite3_bind_text(up, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    else if (const auto* i = std::get_if<int32_t>(&it->second)) sqlite3_bind_int(up, 3, *i);
    else sqlite3_bind_double(up, 3, static_cast<double>(std::get<float>(it->second)));
    if ((rc = s.upsert.Run()) != SQLITE_OK) return failed(rc, "write");
  }
  if ((rc = s.commit.Run()) != SQLITE_OK) return failed(rc, "commit");
  s.dirty.clear();
  s.clearAll = false;
  return true;
}

}  // namespace gorrim
