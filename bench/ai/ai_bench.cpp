// Cost of the antagonist's logic per frame: N full agents (patrolling by wander, or chasing
// the player and casting their sight rays every frame) against N bare navigation agents
// walking the same mesh. Report per frame and per agent; the ratio is the logic's overhead.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/CharacterController.h"
#include "game/GameTypes.h"
#include "game/ai/AICharacterController.h"
#include "game/ai/AiTypes.h"
#include "game/ai/MassiveAIController.h"
#include "game/characters/CharacterMotor.h"
#include "game/characters/CharacterSystem.h"
#include "game/ai/node_AIMovement.h"

namespace gorrim {
namespace {

enum class Mode { Bare, Patrol, Chase, ChaseWalking, Crowd };

struct Arena {
  std::unique_ptr<World> world;
  std::unique_ptr<World::Scope> scope;
  GameObject* player = nullptr;
};

// Agents stand on a square grid of lanes 8 m apart. Spread out, the field grows with their
// number, so each agent has as many neighbours at 5,000 as at 1,000 and the growth of the cost
// is the growth of the work per agent. Packed, they share a 340 m square (the lanes close up
// past 42 x 42 agents: 4.8 m for 5,000, about three times the density), which is how the
// benchmark measured growth before.
Arena Build(int n, Mode mode, bool packed) {
  RegisterAllTypes();
  Layers::SetName(9, "Scene");
  Layers::SetName(10, "Player");
  Layers::SetName(11, "Enemy");
  Arena a;
  a.world = std::make_unique<World>();
  a.scope = std::make_unique<World::Scope>(*a.world);
  World& w = *a.world;
  GameObject& floor = w.CreateObject("Floor");
  floor.SetLayer(9);
  floor.transform().SetPosition({0, -0.5f, 0});
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const float spacing = packed ? std::min(8.0f, 340.0f / static_cast<float>(side)) : 8.0f;
  // Half the floor's side: the 400 m floor of the packed field, or room for the spread grid.
  const float half = std::max(200.0f, static_cast<float>(side) * spacing * 0.5f + 30.0f);
  floor.AddComponent<BoxCollider>()->SetSize({2 * half, 1, 2 * half});
  w.system<Physics>().SyncTransforms();
  w.system<Navigation>().BuildFromScene(LayerMask::Bit(9));
  GameObject& player = w.CreateObject("Player");
  player.tag = "Player";
  player.SetLayer(10);
  auto* pbox = player.AddComponent<BoxCollider>();
  pbox->SetSize({0.6f, 2, 0.6f});
  pbox->SetCenter({0, 1, 0});
  a.player = &player;
  for (int i = 0; i < n; ++i) {
    float x = static_cast<float>(i % side) * spacing - (half - 30.0f);
    float z = static_cast<float>(i / side) * spacing - (half - 10.0f);
    GameObject& go = w.CreateObjectHeld("Agent" + std::to_string(i));
    go.tag = "Enemy";
    go.SetLayer(11);
    go.transform().SetPosition({x, 0, z});
    if (mode == Mode::Crowd) {
      // The kit's crowd character, decided by the scene's MassiveAIController: every one
      // hunts the player from wherever it stands.
      auto* cc = go.AddComponent<CharacterController>();
      cc->SetCenter({0, 1, 0});
      go.AddComponent<CharacterMotor>();
      go.AddComponent<CharacterSystem>();
      auto* ai = go.AddComponent<AICharacterController>();
      ai->DistanceMoveTo = 1000;
      ai->SetEnabled(false);
      w.Activate(go);
      continue;
    }
    auto* nav = go.AddComponent<NavMeshAgent>();
    if (mode == Mode::Bare) {
      // Bare agents walk 40 m down their lane: they keep walking for the whole run (a minute
      // of game time at half a metre a second).
      w.Activate(go);
      nav->speed = 0.5f;
      nav->SetDestination({x, 0, z + 40});
      continue;
    }
    auto* rb = go.AddComponent<Rigidbody>();
    rb->useGravity = false;
    go.AddComponent<CapsuleCollider>()->SetCenter({0, 1.1f, 0});
    auto* ai = go.AddComponent<node_AIMovement>();
    GameObject& eyes = w.CreateObjectHeld("Eyes", &go.transform());
    eyes.transform().SetLocalPosition({0, 1.6f, 0});
    ai->aiType = AIType::wander;
    ai->wanderSettings.wanderRadius = 6;
    ai->interactionLayers = LayerMask::Bit(9) | LayerMask::Bit(10);
    ai->enemyLayers = LayerMask::Bit(11);
    ai->detectionSettings.myEyes = &eyes;
    ai->detectionSettings.alertOtherAgents = false;
    // Patrolling agents never notice the player (out of range); chasing ones all hunt it.
    ai->detectionSettings.normalVisionDistance = mode == Mode::Patrol ? 1.0f : 1000.0f;
    w.Activate(go);
  }
  if (mode == Mode::Crowd) w.CreateObject("Crowd").AddComponent<MassiveAIController>();
  player.transform().SetPosition(mode == Mode::Patrol || mode == Mode::Bare
                                     ? Vec3(half - 10, 0, half - 10)
                                     : Vec3(mode == Mode::ChaseWalking ? 4.0f : 0.0f, 0, 0));
  w.StepFrames(2);
  if (mode == Mode::Chase || mode == Mode::ChaseWalking)
    for (auto* ai : w.FindObjectsOfType<node_AIMovement>()) ai->pursuePlayer(true);
  w.StepFrames(2);
  return a;
}

void Run(benchmark::State& state, Mode mode) {
  int n = static_cast<int>(state.range(0));
  Arena a = Build(n, mode, state.range(1) != 0);
  // The walking player goes round a circle of 4 m at 1.5 m/s: every chaser's destination
  // moves a few centimetres between two of its requests.
  float angle = 0;
  for (auto _ : state) {
    if (mode == Mode::ChaseWalking) {
      angle += 1.5f / 4.0f / 60.0f;
      a.player->transform().SetPosition({4 * std::cos(angle), 0, 4 * std::sin(angle)});
    }
    a.world->Step();
  }
  state.counters["agents"] = n;
  state.counters["per_agent_us"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BareNavAgents(benchmark::State& s) { Run(s, Mode::Bare); }
void BM_AiAgentsPatrolling(benchmark::State& s) { Run(s, Mode::Patrol); }
void BM_AiAgentsChasing(benchmark::State& s) { Run(s, Mode::Chase); }
void BM_AiAgentsChasingWalkingPlayer(benchmark::State& s) { Run(s, Mode::ChaseWalking); }
void BM_CrowdCharactersHunting(benchmark::State& s) { Run(s, Mode::Crowd); }

// Every case measures the same stretch of play: the first 300 frames (5 s of game time) after
// the set-up. A run timed by the clock would cover more frames of a small crowd than of a large
// one, and the frames of a chase grow cheaper or dearer as the crowd closes in, so sizes would
// not compare like for like. GORRIM_AI_BENCH_FRAMES sets a shorter stretch for a profile under
// callgrind (the same first frames, so sizes still compare).
int Frames() {
  const char* text = std::getenv("GORRIM_AI_BENCH_FRAMES");
  const int frames = text ? std::atoi(text) : 0;
  return frames > 0 ? frames : 300;
}
const int kFrames = Frames();
// 1, 100 and 1,000 agents stand alike spread or packed; 5,000 is measured both ways.
void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"agents", "packed"});
  for (int n : {1, 100, 1000, 5000}) b->Args({n, 0});
  b->Args({5000, 1});
  b->Iterations(kFrames)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_BareNavAgents)->Apply(Sizes);
BENCHMARK(BM_AiAgentsPatrolling)->Apply(Sizes);
BENCHMARK(BM_AiAgentsChasing)->Apply(Sizes);
BENCHMARK(BM_AiAgentsChasingWalkingPlayer)
    ->ArgNames({"agents", "packed"})
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdCharactersHunting)->Apply(Sizes);

// Prints, after the usual output, each kind of agent against the bare agents of the same
// size: CPU time per frame, the median of the repetitions when there are several (the last
// run otherwise). The machine's load moves single runs by a quarter, so the figures to quote
// come from repetitions run interleaved, e.g.
//   taskset -c N gorrim_ai_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//     --benchmark_report_aggregates_only=true
class RatioTable : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const double ms = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
      auto key = std::make_pair(r.run_name.function_name, r.run_name.args);
      if (r.run_type == Run::RT_Aggregate) {
        if (r.aggregate_name == "median" && r.aggregate_unit == benchmark::kTime) median_[key] = ms;
      } else {
        last_[key] = ms;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    std::ostream& out = GetOutputStream();
    const std::pair<const char*, const char*> kinds[] = {{"BM_AiAgentsPatrolling", "patrolling"},
                                                         {"BM_AiAgentsChasing", "chasing"},
                                                         {"BM_AiAgentsChasingWalkingPlayer", "chasing a walker"},
                                                         {"BM_CrowdCharactersHunting", "crowd characters"}};
    out << fmt::format("\n{:<28} {:<18} {:>12} {:>12} {:>8}\n", "agents", "kind", "ms/frame", "bare ms", "ratio");
    for (const auto& [key, bare] : Times("BM_BareNavAgents"))
      for (const auto& [fn, label] : kinds) {
        const double t = Time(fn, key);
        if (t > 0 && bare > 0) out << fmt::format("{:<28} {:<18} {:>12.4f} {:>12.4f} {:>7.2f}x\n", key, label, t, bare, t / bare);
      }
    out.flush();
    ConsoleReporter::Finalize();
  }

 private:
  using Key = std::pair<std::string, std::string>;
  double Time(const std::string& fn, const std::string& args) const {
    if (auto it = median_.find({fn, args}); it != median_.end()) return it->second;
    if (auto it = last_.find({fn, args}); it != last_.end()) return it->second;
    return -1;
  }
  std::vector<std::pair<std::string, double>> Times(const std::string& fn) const {
    std::vector<std::pair<std::string, double>> rows;
    for (const auto* m : {&median_, &last_})
      for (const auto& [k, ms] : *m)
        if (k.first == fn && std::none_of(rows.begin(), rows.end(), [&](const auto& r) { return r.first == k.second; }))
          rows.emplace_back(k.second, Time(fn, k.second));
    return rows;
  }
  std::map<Key, double> median_, last_;
};

}  // namespace
}  // namespace gorrim

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  gorrim::RatioTable table;
  benchmark::RunSpecifiedBenchmarks(&table);
  benchmark::Shutdown();
  return 0;
}
