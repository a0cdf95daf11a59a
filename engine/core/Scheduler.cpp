/*
 * Runs a world's coroutine routines and its delayed method calls, driven by the frame phases.
 * Start moves a coroutine into a pooled record and resumes it at once; each co_await lands in
 * Suspend, which parks a handle in one of three queues until the matching phase resumes it.
 * Handles carry a generation, so queue entries left behind by a stopped routine are recognised as
 * stale and skipped. Delayed calls live in a separate list that RunFrameWaits serves after the
 * frame queue.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace gorrim {

// Once this returns, the coroutine goes to its final suspend point, so Resume sees it as done and
// releases the record.
void Routine::promise_type::unhandled_exception() {
  // No exception may escape into the frame loop: report it and end the routine.
  if (record && record->scheduler) {
    World* w = record->owner ? &record->owner->world() : nullptr;
    try {
      // Rethrows the current exception so that the handlers below can tell its type.
      throw;
    } catch (const std::exception& e) {
      if (w) w->log().Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
      if (w) w->log().Error("routine ended by an unknown exception");
    }
  }
}

// The promise's record is set by Start before the first resume, so it is available at the first
// co_await.
void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  RoutineRecord* rec = h.promise().record;
  assert(rec && "co_await outside a routine started by a component");
  rec->scheduler->Suspend(*rec, kind, seconds);
}

void UntilAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  RoutineRecord* rec = h.promise().record;
  assert(rec && "co_await outside a routine started by a component");
  rec->scheduler->SuspendUntil(*rec, std::move(until));
}

Scheduler::~Scheduler() {
  for (RoutineRecord* r : records_) {
    if (r->inUse && r->handle) r->handle.destroy();
    delete r;
  }
}

// Slots are reused, so the index alone is not enough: handle {3, 1} yields null once slot 3 has
// been restarted with generation 2.
RoutineRecord* Scheduler::Get(RoutineHandle h) {
  if (h.index >= records_.size()) return nullptr;
  RoutineRecord* r = records_[h.index];
  return r->inUse && r->generation == h.generation ? r : nullptr;
}
const RoutineRecord* Scheduler::Get(RoutineHandle h) const { return const_cast<Scheduler*>(this)->Get(h); }

// Takes the coroutine frame out of `r`; from here the record owns it and Release or the destructor
// destroys it.
RoutineHandle Scheduler::Start(Component& owner, Routine r, uint64_t nameHash) {
  Routine::Handle h = r.Release();
  if (!h) return {};
  RoutineRecord* rec;
  if (!free_.empty()) {
    rec = records_[free_.back()];
    free_.pop_back();
  } else {
    rec = new RoutineRecord();
    rec->index = static_cast<uint32_t>(records_.size());
    records_.push_back(rec);
  }
  rec->inUse = true;
  rec->generation++;
  rec->handle = h;
  rec->owner = &owner;
  rec->ownerToken = owner.lifeToken();
  rec->scheduler = this;
  rec->nameHash = nameHash;
  rec->wait = WaitKind::None;
  rec->cancelled = false;
  rec->running = false;
  h.promise().record = rec;
  ++live_;
  // Saved before the first step, because that step may finish the routine and free its record.
  RoutineHandle handle{rec->index, rec->generation};
  auto& list = owner.routines_;
  // Drop handles of routines that have ended so the list stays short.
  list.erase(std::remove_if(list.begin(), list.end(), [&](RoutineHandle x) { return !Get(x); }), list.end());
  list.push_back(handle);
  Resume(*rec);
  return Get(handle) ? handle : RoutineHandle{};
}

void Scheduler::Resume(RoutineRecord& rec) {
  rec.running = true;
  rec.wait = WaitKind::None;
  rec.handle.resume();
  rec.running = false;
  // A routine that stopped itself is destroyed here, once it is suspended and its frame is no
  // longer executing.
  if (rec.handle.done() || rec.cancelled) Release(rec);
}

// The record is fully reset and its slot freed before the frame is destroyed, because destructors
// of the routine's locals may call back into the scheduler and even reuse this slot.
void Scheduler::Release(RoutineRecord& rec) {
  if (!rec.inUse) return;
  Routine::Handle h = rec.handle;
  rec.inUse = false;
  rec.handle = {};
  rec.until = nullptr;
  rec.ownerToken = TokenPtr();
  rec.owner = nullptr;
  free_.push_back(rec.index);
  --live_;
  if (h) h.destroy();  // runs the destructors of the routine's locals
}

void Scheduler::Stop(RoutineHandle h) {
  RoutineRecord* rec = Get(h);
  if (!rec) return;
  if (rec->running) {
    // Destroying a coroutine that is still executing is undefined behaviour, so only a flag is set
    // and Resume does the release.
    rec->cancelled = true;  // the routine stopped itself: end it at its next wait
    return;
  }
  Release(*rec);
}

void Scheduler::StopAll(const Component& owner, uint64_t nameHash) {
  // Copy: stopping may run destructors that start or stop other routines.
  std::vector<RoutineHandle> list = owner.routines_;
  for (RoutineHandle h : list) {
    // Looked up again for each handle, since an earlier stop may already have ended this one.
    RoutineRecord* rec = Get(h);
    if (rec && (nameHash == 0 || rec->nameHash == nameHash)) Stop(h);
  }
}

bool Scheduler::IsRunning(RoutineHandle h) const {
  const RoutineRecord* r = Get(h);
  return r && !r->cancelled;
}

void Scheduler::SuspendUntil(RoutineRecord& rec, std::function<bool()>&& until) {
  // Suspend clears any earlier condition, so the new one must be stored after it.
  Suspend(rec, WaitKind::Until, 0.0f);
  rec.until = std::move(until);
}

void Scheduler::Suspend(RoutineRecord& rec, WaitKind kind, float seconds) {
  rec.wait = kind;
  rec.suspendFrame = world_.clock().frameCount;
  // Measured from the frame's time: a 0.5 second wait begun at 10.0 wakes at 10.5. Zero or
  // negative waits still need a later frame, as RunQueue checks suspendFrame too.
  rec.wakeTime = world_.clock().frameTime + static_cast<double>(seconds);
  if (rec.until) rec.until = nullptr;
  RoutineHandle h{rec.index, rec.generation};
  switch (kind) {
    case WaitKind::FixedStep: fixedQueue_.push_back(h); break;
    case WaitKind::EndOfFrame: endQueue_.push_back(h); break;
    default: frameQueue_.push_back(h); break;
  }
}

// Empties the queue into a local batch first, so a routine that waits again during the pass joins
// the queue for the next pass instead of being resumed twice. The scratch vector lends its
// capacity to avoid allocating each time.
void Scheduler::RunQueue(std::vector<RoutineHandle>& queue, WaitKind kind) {
  std::vector<RoutineHandle> batch;
  batch.swap(scratch_);
  batch.clear();
  batch.swap(queue);
  const uint64_t frame = world_.clock().frameCount;
  const double now = world_.clock().frameTime;
  for (RoutineHandle h : batch) {
    RoutineRecord* rec = Get(h);
    if (!rec || rec->cancelled) continue;
    // The owner is gone, so the coroutine is destroyed without being resumed.
    if (!rec->ownerToken.alive()) {
      Release(*rec);
      continue;
    }
    bool due = true;
    if (kind == WaitKind::NextFrame) {  // the frame queue holds next-frame, seconds and until waits
      // For a wait begun in frame 7 with wakeTime 10.5, frame 8 at 10.4 puts it back in the queue
      // and frame 9 at 10.6 resumes it.
      due = rec->suspendFrame < frame;
      if (due && rec->wait == WaitKind::Seconds) due = now >= rec->wakeTime;
      if (due && rec->wait == WaitKind::Until) due = !rec->until || rec->until();
    }
    if (!due) {
      queue.push_back(h);
      continue;
    }
    Resume(*rec);
  }
  batch.clear();
  scratch_.swap(batch);
}

void Scheduler::RunFrameWaits() {
  RunQueue(frameQueue_, WaitKind::NextFrame);

  const double now = world_.clock().frameTime;
  // The count is fixed here so that calls added during the loop are left for the next frame.
  const size_t n = invocations_.size();
  for (size_t i = 0; i < n && i < invocations_.size(); ++i) {
    // Index access: a called method may add invocations (appended, run from next frame on).
    if (invocations_[i].cancelled || !invocations_[i].token.alive()) {
      invocations_[i].cancelled = true;
      continue;
    }
    int guard = 0;
    // Catches up on missed repeats, at most 8 per frame. With due 10.0, repeat 0.25 and now 12.5,
    // eight calls run and due becomes 12.0; the remaining three follow next frame.
    while (!invocations_[i].cancelled && invocations_[i].due <= now && guard++ < 8) {
      // Copied out because the method called below may add invocations and reallocate the vector.
      Component* owner = invocations_[i].owner;
      uint64_t hash = invocations_[i].nameHash;
      // A one-shot is marked before its call, so the method can invoke itself again as a new
      // entry. Repeats advance by at least 0.0001 seconds, so a zero rate still moves forward.
      if (invocations_[i].repeat < 0) invocations_[i].cancelled = true;
      else invocations_[i].due += std::max(invocations_[i].repeat, 1e-4f);
      if (const MethodInfo* m = owner->type().FindMethod(hash)) m->fn(*owner, Value{});
      // The method may have destroyed its own component; this ends the loop before the owner
      // pointer is used again.
      if (!invocations_[i].token.alive()) invocations_[i].cancelled = true;
    }
  }
  // Entries are removed only after the loop, which keeps its indices valid.
  invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(), [](const Invocation& v) { return v.cancelled; }),
                     invocations_.end());
}

void Scheduler::RunFixedWaits() { RunQueue(fixedQueue_, WaitKind::FixedStep); }
void Scheduler::RunEndOfFrameWaits() { RunQueue(endQueue_, WaitKind::EndOfFrame); }

// Rejects unknown methods and those with a parameter now, since the later call passes only an
// empty Value. Negative delays count as zero.
void Scheduler::Invoke(Component& owner, Name method, float delay, float repeatRate) {
  const MethodInfo* m = owner.type().FindMethod(method.hash);
  if (!m) {
    world_.log().Error(fmt::format("Trying to invoke method {}.{}, which is not registered.", owner.type().name(), method.text));
    return;
  }
  if (m->arg != ValueType::None) {
    world_.log().Error(
        fmt::format("Method {}.{} takes a parameter and cannot be invoked later.", owner.type().name(), method.text));
    return;
  }
  invocations_.push_back(
      {&owner, owner.lifeToken(), method.hash, world_.clock().frameTime + std::max(0.0f, delay), repeatRate, invokeSeq_++});
}

void Scheduler::CancelInvoke(const Component& owner, uint64_t nameHash) {
  // Only flags entries, so it can be called from a method that RunFrameWaits is running. The token
  // check excludes entries of a destroyed component whose address has been reused.
  for (auto& v : invocations_)
    if (v.owner == &owner && v.token.alive() && (nameHash == 0 || v.nameHash == nameHash)) v.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, uint64_t nameHash) const {
  for (const auto& v : invocations_)
    if (!v.cancelled && v.owner == &owner && v.token.alive() && (nameHash == 0 || v.nameHash == nameHash)) return true;
  return false;
}

}  // namespace gorrim
