// When routines, delayed calls and destruction happen within the frame.
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace gorrim {
namespace {

// Writes each hook and routine step to the log with the frame number it ran in, so one comparison
// checks both order and frame. The hooks skip a null log, but the routines that call Note do not,
// so those need a log set.
struct Timeline : Component {
  std::vector<std::string>* log = nullptr;
  int ticks = 0;
  void Note(std::string what) { log->push_back(what + "@" + std::to_string(world().clock().frameCount)); }
  void OnUpdate() override {
    if (log) Note("update");
  }
  void OnFixedUpdate() override {
    if (log) Note("fixed");
  }
  void OnLateUpdate() override {
    if (log) Note("late");
  }
  void OnDestroy() override {
    if (log) Note("destroy");
  }
  void Tick() { ++ticks; }
  Routine EndOfFrameOnce() {
    Note("routine start");
    co_await EndOfFrame();
    Note("end of frame");
  }
  Routine FixedOnce() {
    co_await NextFixedStep();
    Note("after fixed");
  }
  // Ticks once when started and once per frame after that.
  Routine Forever() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  // Takes a pointer because the handle does not exist yet when the routine is created. Stopping
  // itself does not cut the body short: it runs on to the next co_await and is not resumed from
  // there.
  Routine StopsItself(RoutineHandle* self) {
    co_await NextFrame();  // the handle is known once the first step has returned
    ++ticks;
    StopRoutine(*self);
    co_await NextFrame();
    ++ticks;  // never reached
  }
};

class TimingTest : public ::testing::Test {
 protected:
  void SetUp() override { TypeRegistry::Global().Register<Timeline>("Timeline").Method<&Timeline::Tick>("Tick"); }
  Timeline& Make(std::vector<std::string>* log = nullptr) {
    auto* t = world.CreateObject("t").AddComponent<Timeline>();
    t->log = log;
    return *t;
  }
  World world;
};

// Both routines start between frames, so the first one's opening note still carries frame 2. In
// frame 3 the fixed wait resumes right after the fixed hooks and before update, while the
// end-of-frame wait resumes behind late update.
TEST_F(TimingTest, EndOfFrameComesAfterLateUpdateAndFixedWaitAfterFixedHooks) {
  std::vector<std::string> log;
  Timeline& t = Make(&log);
  world.Step();  // frame 1: OnStart, so the passes include t from frame 2 on
  log.clear();
  world.Step(0.02f);  // frame 2: exactly one fixed step
  t.StartRoutine(t.EndOfFrameOnce());
  t.StartRoutine(t.FixedOnce());
  world.Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"fixed@2", "update@2", "late@2", "routine start@2", "fixed@3", "after fixed@3",
                                           "update@3", "late@3", "end of frame@3"}));
  t.log = nullptr;  // the log goes before the world does
}

TEST_F(TimingTest, DeactivationEndsRoutinesAndReactivationDoesNotRevive) {
  Timeline& t = Make();
  t.StartRoutine(t.Forever());
  world.StepFrames(3);
  // One tick from the start plus three frames makes 4; the count must stay there after the object
  // is switched off and on.
  EXPECT_EQ(t.ticks, 4);
  t.gameObject().SetActive(false);
  t.gameObject().SetActive(true);
  world.StepFrames(3);
  EXPECT_EQ(t.ticks, 4);
  EXPECT_EQ(world.scheduler().LiveCount(), 0u);
}

TEST_F(TimingTest, ARoutineMayStopItself) {
  Timeline& t = Make();
  RoutineHandle h;
  h = t.StartRoutine(t.StopsItself(&h));
  world.StepFrames(3);
  EXPECT_EQ(t.ticks, 1);
  // The scheduler must have let go of the stopped routine, not merely skip it.
  EXPECT_EQ(world.scheduler().LiveCount(), 0u);
}

TEST_F(TimingTest, RepeatingCallsRunAtTheirRateUntilCancelled) {
  Timeline& t = Make();
  t.InvokeRepeating("Tick", 0.5f, 0.25f);
  world.Advance(0.45f);
  EXPECT_EQ(t.ticks, 0);
  world.Advance(0.6f);  // due at 0.5, 0.75, 1.0
  EXPECT_EQ(t.ticks, 3);
  t.CancelInvoke("Tick");
  world.Advance(1.0f);
  EXPECT_EQ(t.ticks, 3);
  // An unknown method name is reported in the world's log and does not fail the call.
  t.Invoke("NoSuchMethod", 0.1f);
  EXPECT_TRUE(world.log().ContainsFragment("NoSuchMethod"));
}

// A running routine and a repeating call are both pending when the object is destroyed, and
// neither may outlive it.
TEST_F(TimingTest, DestructionWaitsForTheEndOfTheFrameAndEndsEverything) {
  std::vector<std::string> log;
  Timeline& t = Make(&log);
  world.Step();
  t.StartRoutine(t.Forever());
  t.InvokeRepeating("Tick", 0.0f, 0.01f);
  Ref<Timeline> ref = &t;
  log.clear();
  world.Destroy(&t.gameObject());
  world.Step();
  EXPECT_FALSE(ref);
  // Destroyed this frame: it still ran its hooks of this frame, then went at the end.
  EXPECT_EQ(log.back(), "destroy@2");
  EXPECT_EQ(world.scheduler().LiveCount(), 0u);
  world.StepFrames(2);  // nothing of it runs any more
}

TEST_F(TimingTest, DelayedDestructionHappensAtTheFirstFrameEndAfterTheDelay) {
  Timeline& t = Make();
  Ref<GameObject> ref = &t.gameObject();
  world.Destroy(&t.gameObject(), 1.0f);
  // At 0.98 s the one-second delay is not over; the next advance reaches 1.03 s, past it.
  world.Advance(0.98f);
  EXPECT_TRUE(ref);
  world.Advance(0.05f);
  EXPECT_FALSE(ref);
}

// The integer range leaves out its upper bound, so -2 to 2 yields -2 up to 1, while the float
// range may return its upper bound. Equal bounds return that bound.
TEST(RandomTest, RangesFollowTheirBoundsAndASeedRepeats) {
  Random a(42), b(42);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 20000; ++i) {
    int v = a.Range(-2, 2);
    EXPECT_GE(v, -2);
    EXPECT_LT(v, 2);
    sawLow |= v == -2;
    sawHigh |= v == 1;
    EXPECT_EQ(v, b.Range(-2, 2));
    float f = a.Range(0.5f, 1.5f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 1.5f);
    // The result is dropped on purpose: b must make the same calls as a in the same order, or the
    // two sequences drift apart and the integer comparison fails.
    b.Range(0.5f, 1.5f);
    EXPECT_LE(glm::length(a.InsideUnitSphere()), 1.0f + 1e-6f);
    b.InsideUnitSphere();
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(a.Range(3, 3), 3);
  EXPECT_EQ(a.Range(5.0f, 5.0f), 5.0f);
}

}  // namespace
}  // namespace gorrim
