// The key-value store's reader of stored values: a store file left by anything (another
// program, a damaged disk, a crafted save) is opened. Inputs whose first byte is even are
// written as the whole file; the others become rows of a store with the right table and
// format version, each with a key, a type number and a value of any SQLite type, so that
// the reader of the entries is reached at every input. Open either refuses the file with a
// reason or every value it accepted reads back within the store's limits.
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/KeyValueStore.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace gorrim;

namespace {

std::string Path() {
  static const std::string path = [] {
    // In memory when the system has a RAM disk: the store syncs every write it makes.
    std::string dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm/gorrim-fuzz-store-XXXXXX" : "/tmp/gorrim-fuzz-store-XXXXXX";
    FUZZ_CHECK(mkdtemp(dir.data()));
    return dir + "/prefs.db";
  }();
  return path;
}

void RemoveFiles(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((path + suffix).c_str());
}

// Reads a small number from the input.
struct Cursor {
  const uint8_t* p;
  size_t n;
  uint8_t Byte() {
    if (!n) return 0;
    --n;
    return *p++;
  }
  std::string Bytes(size_t max) {
    size_t len = std::min<size_t>(Byte() % (max + 1), n);
    std::string s(reinterpret_cast<const char*>(p), len);
    p += len, n -= len;
    return s;
  }
  int64_t Int() {
    int64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | Byte();
    return v;
  }
};

void WriteRows(const std::string& path, Cursor c) {
  sqlite3* db = nullptr;
  FUZZ_CHECK(sqlite3_open(path.c_str(), &db) == SQLITE_OK);
  sqlite3_exec(db,
               "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER "
               "NOT NULL, value NOT NULL);"
               "PRAGMA user_version=1;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?, ?, ?)", -1, &insert, nullptr);
  for (int row = 0; row < 16 && c.n; ++row) {
    const uint8_t shape = c.Byte();
    std::string key = c.Bytes(40);
    if (shape & 1) sqlite3_bind_blob(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    else sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (shape & 2) sqlite3_bind_int64(insert, 2, c.Int());
    else sqlite3_bind_int64(insert, 2, 1 + (shape >> 6) % 3);
    switch ((shape >> 2) % 5) {
      case 0: {
        std::string v = c.Bytes(200);
        sqlite3_bind_text(insert, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        break;
      }
      case 1: sqlite3_bind_int64(insert, 3, c.Int()); break;
      case 2: {
        int64_t bits = c.Int();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        sqlite3_bind_double(insert, 3, d);
        break;
      }
      case 3: {
        std::string v = c.Bytes(64);
        sqlite3_bind_blob(insert, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        break;
      }
      default: sqlite3_bind_null(insert, 3); break;
    }
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetConsoleLevel(LogLevel::Off);
  const std::string path = Path();
  RemoveFiles(path);
  if (size == 0) return 0;
  if ((data[0] & 1) == 0) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  } else {
    WriteRows(path, Cursor{data + 1, size - 1});
  }
  std::string error;
  {
    auto store = KeyValueStore::Open(path, error);
    if (!store) {
      FUZZ_CHECK(!error.empty());
    } else {
      for (const std::string& key : store->Keys()) {
        FUZZ_CHECK(key.size() <= KeyValueStore::kMaxKeyBytes);
        auto type = store->TypeOf(key);
        FUZZ_CHECK(type.has_value());
        if (*type == PrefType::String) FUZZ_CHECK(store->GetString(key).size() <= KeyValueStore::kMaxStringBytes);
        if (*type == PrefType::Float) FUZZ_CHECK(std::isfinite(store->GetFloat(key)));
      }
    }
  }
  RemoveFiles(path);
  return 0;
}
