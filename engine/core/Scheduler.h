#pragma once
// The world's scheduler of timed routines and delayed calls by method name.
#include <cstdint>
#include <vector>

#include "engine/core/Name.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace gorrim {

class Component;
class World;

struct RoutineRecord {
  Routine::Handle handle;
  Component* owner = nullptr;
  TokenPtr ownerToken;
  Scheduler* scheduler = nullptr;
  uint64_t nameHash = 0;  // 0 when not started by name
  uint32_t index = 0;
  uint32_t generation = 0;
  WaitKind wait = WaitKind::None;
  double wakeTime = 0;
  uint64_t suspendFrame = 0;
  std::function<bool()> until;
  bool running = false;
  bool cancelled = false;
  bool inUse = false;
};

class Scheduler {
 public:
  explicit Scheduler(World& world) : world_(world) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;

  // Starts `r` for `owner`: runs its first step now. Returns an empty handle when the
  // routine finished within that first step.
  RoutineHandle Start(Component& owner, Routine r, uint64_t nameHash = 0);
  // Stops one routine. A routine may stop itself; it then ends at its next wait.
  void Stop(RoutineHandle h);
  // Stops every routine of `owner` (with `nameHash` only those started by that name).
  void StopAll(const Component& owner, uint64_t nameHash = 0);
  bool IsRunning(RoutineHandle h) const;
  // Number of live routines (for tests and tools).
  size_t LiveCount() const { return live_; }

  // Delayed and repeating calls of a component's registered method.
  void Invoke(Component& owner, Name method, float delay, float repeatRate);
  void CancelInvoke(const Component& owner, uint64_t nameHash = 0);
  bool IsInvoking(const Component& owner, uint64_t nameHash = 0) const;

  // Frame phases, called by World::Step.
  void RunFrameWaits();  // next-frame, seconds and until waits, then due delayed calls
  void RunFixedWaits();  // fixed-step waits
  void RunEndOfFrameWaits();

  // Used by the awaiters.
  void Suspend(RoutineRecord& rec, WaitKind kind, float seconds);
  void SuspendUntil(RoutineRecord& rec, std::function<bool()>&& until);

 private:
  struct Invocation {
    Component* owner;
    TokenPtr token;
    uint64_t nameHash;
    double due;
    float repeat;  // < 0: once
    uint64_t seq;
    bool cancelled = false;
  };

  RoutineRecord* Get(RoutineHandle h);
  const RoutineRecord* Get(RoutineHandle h) const;
  void Resume(RoutineRecord& rec);
  void Release(RoutineRecord& rec);
  void RunQueue(std::vector<RoutineHandle>& queue, WaitKind kind);

  World& world_;
  std::vector<RoutineRecord*> records_;  // stable addresses; index = handle index
  std::vector<uint32_t> free_;
  size_t live_ = 0;
  // Pending routines by the kind of wait (record indices with their generation checked at run).
  std::vector<RoutineHandle> frameQueue_, fixedQueue_, endQueue_;
  std::vector<RoutineHandle> scratch_;
  std::vector<Invocation> invocations_;
  uint64_t invokeSeq_ = 0;
};

}  // namespace gorrim
