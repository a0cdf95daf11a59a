/*
 * Routes preference calls for the current world to a single store, and creates one in memory on
 * first use if none was attached. The free functions look up the world's Prefs on each call: reads
 * and deletes go straight to its store, while setters and Save pass through Prefs methods that log
 * a failure. Changes stay pending in the store until Flush, which Attach and the destructor also
 * call, so a store is saved before it is replaced or dropped.
 */
#include "engine/prefs/Prefs.h"

#include <cassert>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace gorrim {

namespace {

std::unique_ptr<KeyValueStore> MemoryStore() {
  std::string error;
  auto store = KeyValueStore::Open(std::string(KeyValueStore::kMemoryPath), error);
  // An in-memory database only fails to open when memory is exhausted.
  assert(store && "in-memory preference store");
  return store;
}

// What a save of `store` writes, for the debug report.
std::string DescribeUnsaved(const KeyValueStore& store) {
  // Starts as an object so that an empty key list prints {} and not null.
  nlohmann::json keys = nlohmann::json::object();
  for (const std::string& key : store.UnsavedKeys()) {
    auto type = store.TypeOf(key);
    nlohmann::json v;  // null: deleted
    if (type == PrefType::Int) {
      v = {{"int", store.GetInt(key)}};
    } else if (type == PrefType::Float) {
      v = {{"float", store.GetFloat(key)}};
    } else if (type == PrefType::String) {
      const std::string s = store.GetString(key);
      uint64_t h = 14695981039346656037ull;
      // Reading bytes as unsigned keeps those above 127 from sign-extending into the upper bits of
      // the hash; the product wraps modulo 2^64.
      for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
      char hex[17];
      std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
      v = {{"string", s.size()}, {"fnv1a", hex}};
    }
    keys[key] = std::move(v);
  }
  nlohmann::json report = {{"cleared", store.UnsavedDeleteAll()}, {"keys", std::move(keys)}};
  // Indent -1 keeps the report on one line, and invalid UTF-8 in a key is replaced instead of
  // making dump throw.
  return report.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

}  // namespace

Prefs::Prefs(World& world) : world_(world) {}

Prefs::~Prefs() { Flush(); }

void Prefs::Attach(std::unique_ptr<KeyValueStore> store) {
  // Runs before the members change: Flush saves the old store and reads persistent_ as it applied
  // to that store.
  Flush();
  // Tested before the move below, which leaves `store` null.
  persistent_ = store != nullptr;
  store_ = store ? std::move(store) : MemoryStore();
}

KeyValueStore& Prefs::store() {
  if (!store_) store_ = MemoryStore();
  return *store_;
}

bool Prefs::Flush() {
  if (!store_) return true;
  // Decided before Save, which clears the pending changes on success; the text is built only when
  // it will be logged.
  const bool report = persistent_ && store_->HasUnsavedChanges() && Log::ConsoleLevel() <= LogLevel::Debug;
  std::string changes;
  if (report) {
    changes = DescribeUnsaved(*store_);
    world_.log().Debug("Saving preferences: " + changes);
  }
  std::string error;
  if (store_->Save(&error)) {
    if (report) world_.log().Debug("Saved preferences: " + changes);
    return true;
  }
  world_.log().Error(error);
  return false;
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
  std::string error;
  if (store().SetString(key, value, &error)) return true;
  world_.log().Error(error);
  return false;
}

bool Prefs::SetInt(std::string_view key, int32_t value) {
  std::string error;
  if (store().SetInt(key, value, &error)) return true;
  world_.log().Error(error);
  return false;
}

bool Prefs::SetFloat(std::string_view key, float value) {
  std::string error;
  if (store().SetFloat(key, value, &error)) return true;
  world_.log().Error(error);
  return false;
}

namespace prefs {

namespace {
// Calling the facade outside a world's step or scope is a programmer error; release builds
// read defaults and drop writes rather than crash.
Prefs* Current() {
  World* w = World::Current();
  assert(w && "prefs:: used with no current world (use World::Scope)");
  return w ? &w->system<Prefs>() : nullptr;
}
}  // namespace

std::string GetString(std::string_view key, std::string_view def) {
  Prefs* p = Current();
  return p ? p->store().GetString(key, def) : std::string(def);
}
int32_t GetInt(std::string_view key, int32_t def) {
  Prefs* p = Current();
  return p ? p->store().GetInt(key, def) : def;
}
float GetFloat(std::string_view key, float def) {
  Prefs* p = Current();
  return p ? p->store().GetFloat(key, def) : def;
}
bool SetString(std::string_view key, std::string_view value) {
  Prefs* p = Current();
  return p && p->SetString(key, value);
}
bool SetInt(std::string_view key, int32_t value) {
  Prefs* p = Current();
  return p && p->SetInt(key, value);
}
bool SetFloat(std::string_view key, float value) {
  Prefs* p = Current();
  return p && p->SetFloat(key, value);
}
bool HasKey(std::string_view key) {
  Prefs* p = Current();
  return p && p->store().HasKey(key);
}
void DeleteKey(std::string_view key) {
  if (Prefs* p = Current()) p->store().DeleteKey(key);
}
void DeleteAll() {
  if (Prefs* p = Current()) p->store().DeleteAll();
}
bool Save() {
  Prefs* p = Current();
  // Goes through Flush so that a failure reaches the world's log.
  return p && p->Flush();
}

}  // namespace prefs

}  // namespace gorrim
