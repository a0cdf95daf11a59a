// The game killed with SIGKILL at random moments while it saves: every value it reported
// saved is in the store afterwards, and the store opens.
//
// Each scenario is a command line of the game that saves through a real path of the game.
// The game runs with `--log-level debug`, where every save of the preference store is
// reported before it starts ("Saving preferences: {...}") and once it is on disk ("Saved
// preferences: {...}"), with the values it writes (engine/prefs/Prefs.h). A round starts the
// game, kills it after a random delay within the length of an undisturbed run and checks
// the store with the game's own reader: for every reported key the stored value is the
// last one reported saved, or one whose save had started after that report (a kill between
// the commit and its report). Rounds run several at a time; every other round reuses the
// data folder of the round before, so that a store left by a kill is opened by the game
// again, and each folder ends with one undisturbed run that must start on it.
//
// Adding a saving path (player records, placed objects, ...): append a row to kScenarios
// with the command line that makes the game save those keys; nothing else changes. A row
// whose undisturbed run reports no save fails, so a path that stops saving is noticed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/KeyValueStore.h"

extern char** environ;

namespace gorrim {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Scenario {
  const char* name;
  std::vector<std::string> args;  // after the executable; --data-dir and --log-level are added
  int rounds;
};

// The saving paths of the game.
const Scenario kScenarios[] = {
    // First launch ("firslaunch", stored by the menu's intro) and the chapter keys ("chapter2",
    // stored on entering the basement), played by the scripted player from the menu.
    {"chapter keys and first launch", {"--headless", "--bot", "basement"}, 100},
    // The player records: a single-player session of the sandbox whose player walks in
    // circles, saved automatically every PlayerManager.SaveInterval (5 s of game time, a few
    // milliseconds of a headless run) and once more at quit; every record key is reported.
    {"player records",
     {"--headless", "--play", "sandbox", "--seconds", "60", "--input",
      std::string(GORRIM_SOURCE_DIR) + "/tests/game/save/walk_in_circles.json"},
     100},
};

constexpr int kParallel = 4;

// One run of the game with its output in a file; killed after `killAfter` unless negative.
struct RunResult {
  bool killed = false;
  int exitCode = -1;
  double seconds = 0;
};

RunResult RunGame(const std::vector<std::string>& args, const fs::path& data, const fs::path& logFile, double killAfter) {
  std::vector<std::string> all = {GORRIM_EXE};
  all.insert(all.end(), args.begin(), args.end());
  for (const char* a : {"--log-level", "debug", "--data-dir"}) all.emplace_back(a);
  all.push_back(data.string());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = 0;
  RunResult r;
  const auto start = Clock::now();
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&files);
    return r;
  }
  posix_spawn_file_actions_destroy(&files);
  int status = 0;
  if (killAfter >= 0) {
    const auto due = start + std::chrono::duration<double>(killAfter);
    for (;;) {
      pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid) break;
      if (Clock::now() >= due) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  } else {
    waitpid(pid, &status, 0);
  }
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  return r;
}

// What a data folder's store may hold for each reported key: the last value reported
// saved, plus every value whose save started after that report.
class Expectations {
 public:
  // Reads a run's report lines (a line cut short by the kill is ignored).
  int Read(const fs::path& logFile) {
    std::ifstream in(logFile);
    std::string line;
    int saved = 0;
    while (std::getline(in, line)) {
      if (in.eof()) break;  // no newline: cut short
      for (bool done : {false, true}) {
        const std::string prefix = done ? "[debug] Saved preferences: " : "[debug] Saving preferences: ";
        if (line.rfind(prefix, 0) != 0) continue;
        Json report = Json::parse(line.substr(prefix.size()), nullptr, false);
        if (report.is_discarded() || !report.contains("keys")) continue;
        if (report.value("cleared", false)) Clear(done);
        for (auto it = report["keys"].begin(); it != report["keys"].end(); ++it) {
          if (done) {
            allowed_[it.key()] = {*it};
          } else {
            // Never reported saved in this folder: it may still be absent.
            if (!allowed_.count(it.key())) allowed_[it.key()].insert(Json());
            allowed_[it.key()].insert(*it);
          }
        }
        if (done) ++saved;
      }
    }
    return saved;
  }

  // Empty when the store holds an allowed value for every key, else what is wrong.
  std::string Check(const KeyValueStore& store) const {
    std::string problems;
    for (const auto& [key, values] : allowed_) {
      Json have = Stored(store, key);
      if (!values.count(have)) {
        problems += "\"" + key + "\" holds " + have.dump() + ", expected one of:";
        for (const Json& v : values) problems += " " + v.dump();
        problems += "\n";
      }
    }
    return problems;
  }

  size_t keys() const { return allowed_.size(); }

 private:
  void Clear(bool done) {
    // A save after DeleteAll: every key known so far may (or, once saved, must) be gone.
    for (auto& [key, values] : allowed_) {
      if (done) values = {Json()};
      else values.insert(Json());
    }
  }
  static Json Stored(const KeyValueStore& store, const std::string& key) {
    auto type = store.TypeOf(key);
    if (!type) return Json();
    if (*type == PrefType::Int) return Json{{"int", store.GetInt(key)}};
    if (*type == PrefType::Float) return Json{{"float", store.GetFloat(key)}};
    const std::string s = store.GetString(key);
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return Json{{"string", s.size()}, {"fnv1a", hex}};
  }

  std::map<std::string, std::set<Json>> allowed_;
};

class SaveKill : public ::testing::TestWithParam<Scenario> {};

TEST_P(SaveKill, EveryReportedValueSurvivesAndTheStoreOpens) {
  const Scenario& sc = GetParam();
  Log::SetConsoleLevel(LogLevel::Off);
  std::string pattern = (fs::temp_directory_path() / "gorrim-kill-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(pattern.data()));
  const fs::path root = pattern;

  // Undisturbed runs: that the path saves at all, and how long it takes (the shortest of
  // three, so that a slow moment of a busy machine does not push most kills past the end).
  RunResult full;
  full.seconds = 1e9;
  for (int i = 0; i < 3; ++i) {
    const fs::path dir = root / ("calibration" + std::to_string(i));
    fs::create_directories(dir);
    RunResult r = RunGame(sc.args, dir, dir.string() + ".log", -1);
    ASSERT_EQ(r.exitCode, 0) << "the scenario fails without a kill; see " << dir.string() << ".log";
    Expectations calibration;
    ASSERT_GT(calibration.Read(dir.string() + ".log"), 0) << "the scenario reports no save";
    if (r.seconds < full.seconds) full = r;
  }
  const double window = full.seconds;

  std::mutex mu;
  std::vector<std::string> failures;
  int killedRounds = 0, rounds = 0;
  auto worker = [&](int w) {
    std::mt19937 rng(static_cast<unsigned>(w * 7919 + 17));
    std::uniform_real_distribution<double> delay(0.0, window);
    Expectations expect;
    fs::path dir;
    int chain = 0;
    for (int round = w; round < sc.rounds; round += kParallel) {
      if (dir.empty() || round % 2 == 0) {
        dir = root / ("w" + std::to_string(w) + "-" + std::to_string(chain++));
        fs::create_directories(dir);
        expect = Expectations();
      }
      const fs::path log = dir.string() + "-round" + std::to_string(round) + ".log";
      const double at = delay(rng);
      RunResult r = RunGame(sc.args, dir, log, at);
      expect.Read(log);
      std::string problem;
      if (!r.killed && r.exitCode != 0)
        problem = "the game ended with code " + std::to_string(r.exitCode) + " on a store left by a kill";
      if (problem.empty()) {
        std::string error;
        auto store = KeyValueStore::Open((dir / "prefs.db").string(), error);
        if (!store) problem = "the store does not open: " + error;
        else problem = expect.Check(*store);
      }
      std::lock_guard<std::mutex> lock(mu);
      ++rounds;
      if (r.killed) ++killedRounds;
      if (!problem.empty())
        failures.push_back("round " + std::to_string(round) + " (killed after " + std::to_string(at) + " s, log " + log.string() +
                           "): " + problem);
    }
    // The game starts on the last store a kill left behind.
    RunResult after = RunGame({"--headless", "--frames", "2"}, dir, dir.string() + "-after.log", -1);
    std::lock_guard<std::mutex> lock(mu);
    if (after.exitCode != 0)
      failures.push_back("the game does not start on " + dir.string() + " (code " + std::to_string(after.exitCode) + ")");
  };
  std::vector<std::thread> threads;
  for (int w = 0; w < kParallel; ++w) threads.emplace_back(worker, w);
  for (auto& t : threads) t.join();

  EXPECT_EQ(rounds, sc.rounds);
  EXPECT_GT(killedRounds, sc.rounds / 4) << "most rounds should end in a kill";
  for (const std::string& f : failures) ADD_FAILURE() << f;
  if (failures.empty()) fs::remove_all(root);
  std::printf("%s: %d rounds, %d killed, an undisturbed run takes %.3f s\n", sc.name, rounds, killedRounds, full.seconds);
}

INSTANTIATE_TEST_SUITE_P(Paths, SaveKill, ::testing::ValuesIn(kScenarios), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

}  // namespace
}  // namespace gorrim
