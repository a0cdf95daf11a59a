#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Blink() {
//     for (;;) { light.enabled = !light.enabled; co_await WaitForSeconds(0.5f); }
//   }
//   RoutineHandle h = StartRoutine(Blink());   // runs up to the first co_await now
//
// A routine ends when it returns, when it is stopped by its handle (or by name), when its
// component or object is destroyed, and when its object is deactivated. Awaiting is only
// allowed inside a routine started through a component.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace gorrim {

class Scheduler;
struct RoutineRecord;

class Routine {
 public:
  struct promise_type {
    RoutineRecord* record = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(h_); }

 private:
  Handle h_;
};

// Identifies one started routine. Stale handles (routine finished or stopped) are harmless.
struct RoutineHandle {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  explicit operator bool() const { return index != UINT32_MAX; }
  bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : uint8_t { None, Seconds, NextFrame, EndOfFrame, FixedStep, Until };

// Awaitables. Each registers the running routine with its world's scheduler.
// The common waits carry no callable, so waiting costs no std::function move.
struct WaitAwaiter {
  WaitKind kind;
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

struct UntilAwaiter {
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

// Resumes in the first frame whose game time has reached now + seconds (never this frame).
inline WaitAwaiter WaitForSeconds(float seconds) { return {WaitKind::Seconds, seconds}; }
// Resumes in the next frame, after the per-frame hooks.
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0}; }
// Resumes at the end of the current frame, after rendering and the GUI passes.
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0}; }
// Resumes after the next fixed step's hooks, before its physics step.
inline WaitAwaiter NextFixedStep() { return {WaitKind::FixedStep, 0}; }
// Resumes in the first later frame in which `condition` holds (tested after the per-frame hooks).
inline UntilAwaiter WaitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

}  // namespace gorrim
