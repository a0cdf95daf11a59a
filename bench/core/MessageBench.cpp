// Named messages: GameObject::SendMessage with a float to an object whose components all
// handle it, against calling the handler directly on each component.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/core/CoreBench.h"
#include "engine/core/World.h"

namespace gorrim {
namespace {

constexpr MessageName kOnHit{"OnHit"};
constexpr MessageName kOnHeal{"OnHeal"};
constexpr MessageName kOnMissing{"OnMissing"};

class Receiver final : public Component {
 public:
  // Out of line so that the direct baseline pays a real call, as the message path does.
  [[gnu::noinline]] void OnHit(float amount) { total += amount; }
  [[gnu::noinline]] void OnHeal(float amount) { total -= amount; }
  float total = 0;
};

void RegisterTypes() {
  // A receiver handling two messages, the one sent first in its table.
  TypeRegistry::Global()
      .Register<Receiver>("BenchReceiver")
      .Message<&Receiver::OnHit>(kOnHit)
      .Message<&Receiver::OnHeal>(kOnHeal);
}

struct Target {
  std::unique_ptr<World> world = std::make_unique<World>();
  GameObject* object = nullptr;
  std::vector<Receiver*> receivers;
};

Target MakeTarget(int components) {
  RegisterTypes();
  Target t;
  t.object = &t.world->CreateObject("Target");
  for (int i = 0; i < components; ++i) t.receivers.push_back(t.object->AddComponent<Receiver>());
  t.world->Step();
  return t;
}

[[gnu::noinline]] void Send(GameObject& go, const MessageName& message, float amount) { go.SendMessage(message, amount); }

[[gnu::noinline]] void CallEach(const std::vector<Receiver*>& list, float amount) {
  for (Receiver* r : list) r->OnHit(amount);
}

void BM_Send(benchmark::State& state, int components) {
  Target t = MakeTarget(components);
  const float amount = 1.5f;
  for (auto _ : state) Send(*t.object, kOnHit, amount);
  if (t.receivers[0]->total == 0) state.SkipWithError("the message reached no handler");
}

void BM_SendNoReceiver(benchmark::State& state, int components) {
  Target t = MakeTarget(components);
  for (auto _ : state) Send(*t.object, kOnMissing, 1.5f);
}

void BM_Direct(benchmark::State& state, int components) {
  Target t = MakeTarget(components);
  const float amount = 1.5f;
  for (auto _ : state) CallEach(t.receivers, amount);
}

// One instantiation per object size, so that each shows as its own function.
template <int N>
[[gnu::noipa]] void CountedSend(GameObject& go) {
  for (int i = 0; i < kCountedMessages / N; ++i) Send(go, kOnHit, 1.5f);
}
[[gnu::noipa]] void CountedSendNoReceiver(GameObject& go) {
  for (int i = 0; i < kCountedMessages; ++i) Send(go, kOnMissing, 1.5f);
}
template <int N>
[[gnu::noipa]] void CountedDirect(const std::vector<Receiver*>& list) {
  for (int i = 0; i < kCountedMessages / N; ++i) CallEach(list, 1.5f);
}

template <int N>
void CountSize() {
  Target t = MakeTarget(N);
  CountedSend<N>(*t.object);
  CountedDirect<N>(t.receivers);
}

}  // namespace

void RegisterMessageBenchmarks() {
  for (int n : {1, 4, 16}) {
    benchmark::RegisterBenchmark(("Message/Send_" + std::to_string(n)).c_str(), BM_Send, n);
    benchmark::RegisterBenchmark(("Message/Direct_" + std::to_string(n)).c_str(), BM_Direct, n);
  }
  benchmark::RegisterBenchmark("Message/Send_NoReceiver_4", BM_SendNoReceiver, 4);
}

void CountMessageInstructions() {
  // Every counted run makes kCountedMessages handler calls (or sends, with no receiver).
  CountSize<1>();
  CountSize<4>();
  CountSize<16>();
  Target none = MakeTarget(4);
  CountedSendNoReceiver(*none.object);
}

}  // namespace gorrim
