// Cost of saving the preference store: 1,000 changed keys written in one transaction to a
// store on disk (WAL, synced at commit) against the same upserts into a store in memory.
// The gap is the price of durability: the log append and its sync.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/KeyValueStore.h"

namespace {

constexpr int kKeys = 1000;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gorrim-prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int k = 0; k < kKeys; ++k) keys.push_back("inventory/slot/" + std::to_string(k));
  return keys;
}

// The keys exist already: each round changes them, as a save during play does.
void Prefill(benchmark::State& state, gorrim::KeyValueStore& store) {
  for (const std::string& key : Keys()) store.SetInt(key, -1);
  if (!store.Save()) state.SkipWithError("first save failed");
}

void SaveChangedKeys(benchmark::State& state, gorrim::KeyValueStore& store) {
  const std::vector<std::string> keys = Keys();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    for (int k = 0; k < kKeys; ++k) {
      if (k % 3 == 0) store.SetString(keys[k], "item-" + std::to_string(round) + "-" + std::to_string(k));
      else if (k % 3 == 1) store.SetInt(keys[k], round * k);
      else store.SetFloat(keys[k], static_cast<float>(round) * 0.5f);
    }
    state.ResumeTiming();
    if (!store.Save()) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_Save1000KeysOnDisk(benchmark::State& state) {
  BenchDir dir;
  std::string error;
  auto store = gorrim::KeyValueStore::Open(dir.path() + "/prefs.db", error);
  if (!store) {
    state.SkipWithError(error.c_str());
    return;
  }
  Prefill(state, *store);
  SaveChangedKeys(state, *store);
  store.reset();
}

void BM_Save1000KeysInMemory(benchmark::State& state) {
  std::string error;
  auto store = gorrim::KeyValueStore::Open(std::string(gorrim::KeyValueStore::kMemoryPath), error);
  if (!store) {
    state.SkipWithError(error.c_str());
    return;
  }
  Prefill(state, *store);
  SaveChangedKeys(state, *store);
}

BENCHMARK(BM_Save1000KeysOnDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Save1000KeysInMemory)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
