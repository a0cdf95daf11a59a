#pragma once
// The world's preference store, and the facade game code calls (prefs::GetInt("showfps")).
//
// The runner attaches the store opened from the data directory; a world without one (tests,
// tools) gets a store in memory, so game code never needs to check. Changes are visible at
// once and reach the disk on prefs::Save(), on Flush() (the runner calls it at quit) and
// when the system goes with its world.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/prefs/KeyValueStore.h"

namespace gorrim {

class Prefs : public WorldSystem {
 public:
  explicit Prefs(World& world);
  // Flushes.
  ~Prefs() override;

  // Makes `store` the world's store, after saving the previous one. Null goes back to a new
  // store in memory.
  void Attach(std::unique_ptr<KeyValueStore> store);
  KeyValueStore& store();
  // False while the store is the in-memory stand-in.
  bool persistent() const { return persistent_; }

  // Saves pending changes. A failure is logged on the world's log and returns false; the
  // changes stay pending. With the console at the debug level every save of a store on disk
  // is reported before it starts and once it is on disk, with what it writes (ints and floats
  // as they are, strings by length and FNV-1a hash, deleted keys as null):
  //   [debug] Saving preferences: {"cleared":false,"keys":{"chapter2":{"int":1}}}
  //   [debug] Saved preferences: {"cleared":false,"keys":{"chapter2":{"int":1}}}
  // The kill test (tests/kill/) checks the store against these lines.
  bool Flush();
  // Quitting saves every pending change.
  void OnApplicationQuit() override { Flush(); }

  // The store's setters, logging a refusal on the world's log.
  bool SetString(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, int32_t value);
  bool SetFloat(std::string_view key, float value);

 private:
  World& world_;
  std::unique_ptr<KeyValueStore> store_;
  bool persistent_ = false;
};

// The current world's preferences (World::Current() must be set). A missing key, or one
// stored with another type, reads as the default. Setters return false (and log) when the
// value is refused; see KeyValueStore for the limits.
namespace prefs {
std::string GetString(std::string_view key, std::string_view def = "");
int32_t GetInt(std::string_view key, int32_t def = 0);
float GetFloat(std::string_view key, float def = 0.0f);
bool SetString(std::string_view key, std::string_view value);
bool SetInt(std::string_view key, int32_t value);
bool SetFloat(std::string_view key, float value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
// Writes every change to disk now; false (logged) when that failed.
bool Save();
}  // namespace prefs

}  // namespace gorrim
