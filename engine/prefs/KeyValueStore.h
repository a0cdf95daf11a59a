#pragma once
// The player's persistent preferences: strings, 32-bit ints and floats by key, kept in one
// SQLite file.
//
// Writes go to memory and are visible to reads at once; Save() writes every change made
// since the previous save in one transaction, synced to disk before it returns. So after a
// crash (kill -9 included) the file holds exactly the state of the last successful Save().
// The destructor saves.
//
// A file that cannot be used (not a database, damaged, written by something else, locked
// by another program) is reported by Open() and never modified; OpenFreshBeside() starts a
// new store next to it when the user agrees.
//
// Not thread-safe: one store is used from the thread that runs its world.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gorrim {

// The type a value was stored with. The numbers are written to the file: never renumber.
enum class PrefType : uint8_t { String = 1, Int = 2, Float = 3 };

class KeyValueStore {
 public:
  // Largest key and string value accepted, in bytes. Larger ones are refused whole.
  static constexpr size_t kMaxKeyBytes = 1024;
  static constexpr size_t kMaxStringBytes = 1024 * 1024;
  // Path of a store that lives in memory only (tests, tools). Save() succeeds and keeps
  // nothing once the store is gone.
  static constexpr std::string_view kMemoryPath = ":memory:";

  // Opens the store at `path`, creating it (and nothing else: the directory must exist)
  // when the file is missing or empty. Returns null with `error` naming the path, what is
  // wrong and how to proceed when the file cannot be used; the file is then left exactly
  // as it was.
  static std::unique_ptr<KeyValueStore> Open(const std::string& path, std::string& error);

  // Creates a new, empty store beside `badPath` ("<dir>/<stem>.fresh-<n>.db" with the
  // lowest free n) and opens it; `badPath` is not touched. `newPath` receives the new
  // file's path. Returns null with `error` when no new file can be created.
  static std::unique_ptr<KeyValueStore> OpenFreshBeside(const std::string& badPath, std::string& newPath, std::string& error);

  // Saves unsaved changes; a failure is written to the console log.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  const std::string& path() const { return path_; }

  // A missing key, or one stored with another type, reads as `def`.
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  int32_t GetInt(std::string_view key, int32_t def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  bool HasKey(std::string_view key) const;
  // The type the key holds, or empty when it is missing.
  std::optional<PrefType> TypeOf(std::string_view key) const;
  size_t size() const;
  // Every key, in byte order.
  std::vector<std::string> Keys() const;

  // Stores a value under `key`, replacing any value of any type. Refused (false, `error`
  // set, nothing changed) when the key is longer than kMaxKeyBytes, the string longer than
  // kMaxStringBytes, or the float NaN or infinite.
  bool SetString(std::string_view key, std::string_view value, std::string* error = nullptr);
  bool SetInt(std::string_view key, int32_t value, std::string* error = nullptr);
  bool SetFloat(std::string_view key, float value, std::string* error = nullptr);
  // True when the key existed.
  bool DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every change since the last successful save, atomically. On failure returns
  // false with `error`, the file keeps its previous state and the changes stay pending for
  // the next Save(). True at once when nothing changed.
  bool Save(std::string* error = nullptr);
  bool HasUnsavedChanges() const;
  // The keys changed (set or deleted) since the last successful save, in byte order, and
  // whether every key was deleted before them (DeleteAll).
  std::vector<std::string> UnsavedKeys() const;
  bool UnsavedDeleteAll() const;

 private:
  struct Impl;
  KeyValueStore(std::string path, std::unique_ptr<Impl> impl);

  std::string path_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gorrim
