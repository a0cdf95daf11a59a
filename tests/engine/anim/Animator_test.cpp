/*
 * Exercises the animator as a state machine: damped parameters, transitions, triggers, root
 * motion, the look-at pass, events, and the refusal of faulty controllers. Most tests hand
 * controller JSON to Animated(), which serves it from an in-memory map to a new object, then set
 * parameters, step the world and compare state names, deltas, recorded calls or log lines. Others
 * build the controller in code or load the shipped files. Parameters take effect on states only
 * when the world is stepped, so each expectation about a transition follows a Frames or Advance
 * call.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/ContentLibrary.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace gorrim;
using namespace gorrim::test;

namespace {

// A guard: idles, runs when Forward > 0.5, fires on a trigger from any state and comes
// back when the one-shot fire state has played.
const char* kGuard = R"({
  "parameters": [
    {"name": "Forward", "type": "float"},
    {"name": "Alert", "type": "bool"},
    {"name": "Shoot", "type": "trigger"},
    {"name": "Mode", "type": "int", "default": 2}
  ],
  "states": [
    {"name": "Idle", "length": 2.0},
    {"name": "Walk", "length": 1.0, "rootMotion": {"velocity": [0, 0, 3]}},
    {"name": "Run", "length": 0.5, "rootMotion": {"velocity": [0, 0, 3], "angularVelocity": 90}},
    {"name": "Fire", "length": 0.2, "loop": false}
  ],
  "transitions": [
    {"from": "Any", "to": "Fire", "duration": 0, "conditions": [{"parameter": "Shoot", "mode": "If"}]},
    {"from": "Idle", "to": "Run", "duration": 0.25, "conditions": [{"parameter": "Forward", "mode": "Greater", "threshold": 0.5}]},
    {"from": "Run", "to": "Idle", "duration": 0.25, "conditions": [{"parameter": "Forward", "mode": "Less", "threshold": 0.5}]},
    {"from": "Walk", "to": "Idle", "duration": 0.25, "conditions": [{"parameter": "Alert", "mode": "If"}]},
    {"from": "Fire", "to": "Idle", "exitTime": 1.0, "duration": 0}
  ],
  "defaultState": "Idle"
})";

class AnimatorTest : public AnimWorld {};

TEST_F(AnimatorTest, DampedFloatApproachesTargetCriticallyDamped) {
  Animator& a = Animated(kGuard);
  const float T = 0.5f;  // damping time
  float t = 0, last = 0;
  float atHalfT = 0, atT = 0;
  // Twenty seconds is 40 damping times, long enough for the remaining gap to vanish, which is why
  // the end value can be compared with 1 exactly.
  while (t < 20.0f) {
    a.SetFloat("Forward", 1.0f, T, dt());
    t += dt();
    float v = a.GetFloat("Forward");
    ASSERT_GE(v, last) << "the damped value must rise monotonically, at " << t;
    ASSERT_LE(v, 1.0f) << "the damped value must not overshoot, at " << t;
    last = v;
    // Zero means "not sampled yet". The first frame at or past the mark is kept, so the sample may
    // be up to one frame late; the 0.03 tolerance below leaves room for that.
    if (atHalfT == 0 && t >= T * 0.5f) atHalfT = v;
    if (atT == 0 && t >= T) atT = v;
  }
  // A critically damped spring from rest covers 1 - (1 + 2t/T) e^(-2t/T) of the way:
  // 26% after T/2, 59% after T; it passes half-way at about 0.84 T.
  EXPECT_NEAR(atHalfT, 1.0f - 2.0f * std::exp(-1.0f), 0.03f);
  // At t = T the exponent 2t/T is 2, so the share covered is 1 - 3e^-2 = 0.594. The T/2 line uses
  // exponent 1 and gives 1 - 2/e = 0.264.
  EXPECT_NEAR(atT, 1.0f - 3.0f * std::exp(-2.0f), 0.03f);
  EXPECT_FLOAT_EQ(a.GetFloat("Forward"), 1.0f);

  // A new target reverses smoothly; no damping sets at once; a zero-length frame does nothing.
  a.SetFloat("Forward", -1.0f, T, dt());
  // One frame toward -1 may only nudge the value, since a spring at rest has to build up speed
  // before it moves far.
  EXPECT_GT(a.GetFloat("Forward"), 0.9f);
  a.SetFloat("Forward", 0.25f, 0.0f, dt());
  EXPECT_FLOAT_EQ(a.GetFloat("Forward"), 0.25f);
  // With a frame time of zero the far target 5 must leave 0.25 untouched, so a paused frame can't
  // shift a parameter.
  a.SetFloat("Forward", 5.0f, T, 0.0f);
  EXPECT_FLOAT_EQ(a.GetFloat("Forward"), 0.25f);
}

TEST_F(AnimatorTest, TransitionCrossFadesForItsDurationThenArrives) {
  Animator& a = Animated(kGuard);
  Frames(1);
  EXPECT_TRUE(a.IsName("Idle"));
  a.SetFloat("Forward", 1.0f);
  Frames(1);  // the transition starts
  EXPECT_TRUE(a.IsInTransition());
  EXPECT_EQ(a.GetNextStateName(), "Run");
  world.Advance(0.125f);
  EXPECT_TRUE(a.IsInTransition());
  EXPECT_EQ(a.GetCurrentStateName(), "Idle") << "the source state stays current during the fade";
  // 0.125 s of the 0.25 s fade is half-way. The tolerance of 0.05 stands for 0.0125 s of fade, to
  // absorb frame rounding.
  EXPECT_NEAR(a.transitionProgress(), 0.5f, 0.05f);
  // The two spare frames carry the fade past 0.25 s even if whole frames fall slightly short of
  // it.
  world.Advance(0.125f + 2 * dt());
  EXPECT_FALSE(a.IsInTransition());
  EXPECT_TRUE(a.IsName("Run"));
  // The destination played during the fade: 0.25 s of a 0.5 s state.
  EXPECT_NEAR(a.normalizedTime(), 0.55f, 0.1f);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
  Animator& a = Animated(kGuard);
  Frames(1);
  a.SetTrigger("Shoot");
  // The transition from Any has duration 0, so a single frame is enough to arrive in Fire with no
  // fade to wait for.
  Frames(1);
  EXPECT_TRUE(a.IsName("Fire"));
  // Fire lasts 0.2 s and does not loop. Its only way out is exit time 1.0, its end, so 0.3 s
  // covers the shot and the return to Idle.
  world.Advance(0.3f);  // the one-shot state ends and leaves by its exit time
  EXPECT_TRUE(a.IsName("Idle"));
  world.Advance(0.5f);
  EXPECT_TRUE(a.IsName("Idle")) << "a consumed trigger must not fire again";

  // Reset before use: nothing happens.
  a.SetTrigger("Shoot");
  // Both calls come before any frame, so the animator has no chance to act on the trigger in
  // between.
  a.ResetTrigger("Shoot");
  Frames(2);
  EXPECT_TRUE(a.IsName("Idle"));
}

TEST_F(AnimatorTest, RootMotionDeltaIsVelocityTimesFrameTime) {
  Animator& a = Animated(kGuard);
  GameObject& go = a.gameObject();
  // A quarter turn about Y maps the object's +Z onto world +X, which tells apart a delta given in
  // world axes from one left in the object's own frame.
  go.transform().SetRotation(math::Euler(0, 90, 0));  // facing +X
  // No transition in kGuard leads to Walk, so it has to be entered by Play. It leaves only when
  // Alert is set, so it keeps looping through the steps below.
  a.Play("Walk");
  Frames(1);
  // 3 m/s forward in the object's frame is +X in the world here.
  EXPECT_NEAR(a.deltaPosition().x, 3.0f * dt(), 1e-5f);
  EXPECT_NEAR(a.deltaPosition().z, 0.0f, 1e-5f);
  EXPECT_NEAR(a.velocity().x, 3.0f, 1e-3f);
  EXPECT_TRUE(math::NearlyEqual(go.transform().position(), Vec3(0.0f))) << "without applyRootMotion nothing moves";

  a.applyRootMotion = true;
  Frames(30);
  // The object starts this stretch at the origin, because the frame before the flag was set
  // produced a delta but did not move it. Exactly 30 frames of travel are therefore expected.
  EXPECT_NEAR(go.transform().position().x, 3.0f * 30 * dt(), 1e-3f);

  // Playback speed scales the motion.
  a.speed = 2.0f;
  Frames(1);
  // Speed 2 times 3 m/s gives 6 m/s. The magnitude is compared, so the heading plays no part in
  // this check.
  EXPECT_NEAR(math::Magnitude(a.deltaPosition()), 6.0f * dt(), 1e-4f);

  // Turning: 90 degrees per second about the up axis.
  a.speed = 1.0f;
  // Forward must be above 0.5 before Run plays. At its starting value of 0 the transition from Run
  // to Idle would apply at once and the fade would disturb the turn being measured.
  a.SetFloat("Forward", 1.0f);
  a.Play("Run");
  Frames(1);
  EXPECT_NEAR(math::Angle(a.deltaRotation(), math::kIdentity), 90.0f * dt(), 1e-3f);
  Frames(29);
  // The turn starts from the 90 degrees set at the top and adds 30 frames of Run: the one stepped
  // above and these 29.
  EXPECT_NEAR(go.transform().eulerAngles().y, 90.0f + 90.0f * 30 * dt(), 1e-2f);
}

// Counts the move messages and copies the delta from inside the callback, which shows that the
// animator has this frame's delta ready before it sends the message.
struct MoveHandler : Component {
  int moves = 0;
  Vec3 seen{0.0f};
  void OnAnimatorMove() {
    ++moves;
    seen = gameObject().GetComponent<Animator>()->deltaPosition();
  }
};

// Sets the look-at from inside the IK callback while `look` is true. Turning the flag off keeps
// the callback running but stops the setting, so a test can see whether an old value lingers.
struct LookAtDriver : Component {
  bool look = true;
  std::vector<int> layers;
  void OnAnimatorIK(int layer) {
    layers.push_back(layer);
    if (!look) return;
    Animator* a = gameObject().GetComponent<Animator>();
    a->SetLookAtWeight(1.0f);
    a->SetLookAtPosition({1, 2, 3});
  }
};

TEST_F(AnimatorTest, MoveHandlerTakesOverRootMotionAndIKPassSetsLookAt) {
  TypeRegistry::Global().Register<MoveHandler>("MoveHandler").Message<&MoveHandler::OnAnimatorMove>(kOnAnimatorMove);
  TypeRegistry::Global().Register<LookAtDriver>("LookAtDriver").Message<&LookAtDriver::OnAnimatorIK>(kOnAnimatorIK);
  Animator& a = Animated(kGuard);
  auto* mover = a.gameObject().AddComponent<MoveHandler>();
  auto* looker = a.gameObject().AddComponent<LookAtDriver>();
  a.applyRootMotion = true;
  a.Play("Walk");
  Frames(2);
  EXPECT_EQ(mover->moves, 2);
  // The object is not rotated here, so Walk's forward motion stays on Z.
  EXPECT_NEAR(mover->seen.z, 3.0f * dt(), 1e-5f);
  EXPECT_TRUE(math::NearlyEqual(a.transform().position(), Vec3(0.0f))) << "the handler, not the animator, moves the object";

  // One call for layer 0 in each of the two frames.
  EXPECT_EQ(looker->layers, (std::vector<int>{0, 0}));
  EXPECT_FLOAT_EQ(a.lookAt().weight, 1.0f);
  EXPECT_TRUE(math::NearlyEqual(a.lookAt().position, Vec3(1, 2, 3)));
  looker->look = false;
  Frames(1);
  EXPECT_FLOAT_EQ(a.lookAt().weight, 0.0f) << "look-at lasts only for the frame it was set in";
}

TEST_F(AnimatorTest, EventsCallRegisteredMethodsWithTheirArgument) {
  Animator& a = Animated(R"({
    "parameters": [{"name": "reloading", "type": "trigger"}],
    "states": [
      {"name": "Aim", "length": 1.0, "events": [
        {"time": 0.0, "function": "Note", "string": "start"},
        {"time": 0.5, "function": "OnAction"},
        {"time": 0.5, "function": "Count", "int": 7},
        {"time": 0.75, "function": "Amount", "float": 2.5}]},
      {"name": "Reload", "length": 0.5, "loop": false, "events": [{"time": 1.0, "function": "ReloadComplete"}]}
    ],
    "transitions": [
      {"from": "Aim", "to": "Reload", "conditions": [{"parameter": "reloading", "mode": "If"}]},
      {"from": "Reload", "to": "Aim", "exitTime": 1.0}
    ]
  })");
  // The state is 1 s long, so 0.8 s passes the events at 0, 0.5 and 0.75. The two that share 0.5
  // must arrive in the order the controller lists them.
  world.Advance(0.8f);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Note:start", "OnAction", "Count:7", "Amount:2.500000"}));

  probe->calls.clear();
  // Playback goes from 0.8 s to 1.8 s: it crosses the restart at 1.0, then 1.5 and 1.75, so each
  // event is due exactly once more.
  world.Advance(1.0f);  // the loop passes 0.0 (its restart) and the others once more
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Note:start", "OnAction", "Count:7", "Amount:2.500000"}));

  probe->calls.clear();
  a.SetTrigger("reloading");
  world.Advance(0.6f);
  ASSERT_FALSE(probe->calls.empty());
  // The event sits at 1.0, the same point as Reload's exit time, so it must still be delivered as
  // the state is left, and not twice. Only this name is counted because Aim's own events may fire
  // around the reload.
  EXPECT_EQ(std::count(probe->calls.begin(), probe->calls.end(), "ReloadComplete"), 1);
}

TEST_F(AnimatorTest, EventWithoutReceiverWarnsOnceAndEventMayDeactivateItsObject) {
  Animated(R"({"states": [{"name": "Loop", "length": 0.1, "events": [{"time": 0.5, "function": "Nobody"}]}]})");
  // About ten loops of 0.1 s reach the event without a receiver, yet one warning is expected.
  world.Advance(1.0f);
  int warnings = 0;
  for (const auto& l : world.log().Lines()) warnings += l.text.find("\"Nobody\"") != std::string::npos;
  EXPECT_EQ(warnings, 1);

  // This call replaces the text served as animators/test.json and points `probe` at the new
  // object. The first animator has already taken its controller by now.
  Animator& b =
      Animated(R"({"states": [{"name": "Loop", "length": 0.1, "events": [{"time": 0.5, "function": "Hide"}]}]})", "Prop");
  // The event is due at 0.05 s. Hide then switches off the very object whose animation is being
  // advanced, so the pass has to survive its animator going inactive midway.
  world.Advance(0.2f);
  EXPECT_FALSE(b.gameObject().activeSelf());
  world.Advance(0.2f);  // an inactive animator is out of the pass
}

TEST_F(AnimatorTest, UnknownParameterWarnsOncePerNameAndDoesNothing) {
  Animator& a = Animated(kGuard);
  // Three rounds of two wrong calls make six refusals, but each parameter name gets a single log
  // line.
  for (int i = 0; i < 3; ++i) {
    a.SetFloat("Speed", 1.0f);
    a.SetBool("Forward", true);  // a float, not a bool
  }
  EXPECT_EQ(a.GetFloat("Speed"), 0.0f);
  // The refused SetBool must leave the float at its starting value instead of converting true to
  // 1.
  EXPECT_EQ(a.GetFloat("Forward"), 0.0f);
  EXPECT_EQ(a.GetInteger("Mode"), 2) << "defaults come from the controller";
  EXPECT_EQ(world.log().Count("Animator on 'Guard': parameter \"Speed\" does not exist in controller \"test\"; ignored."), 1);
  EXPECT_EQ(
      world.log().Count("Animator on 'Guard': parameter \"Forward\" of controller \"test\" is a float, not a bool; ignored."), 1);
}

TEST_F(AnimatorTest, ControllerBuiltInCode) {
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Fire", AnimatorParameterType::Bool);
  c->AddState("Idle");
  c->AddState("Shoot");
  c->AddTransition("Idle", "Shoot").When("Fire", AnimatorConditionMode::If);
  c->AddTransition("Shoot", "Idle").When("Fire", AnimatorConditionMode::IfNot);
  GameObject& go = world.CreateObject("Agent");
  Animator* a = go.AddComponent<Animator>();
  // An assertion, because nothing below means anything without this controller.
  ASSERT_TRUE(a->SetController(c));
  // A bool stays set until code clears it, unlike a trigger, so Shoot holds until the IfNot
  // condition becomes true.
  a->SetBool("Fire", true);
  Frames(1);
  // Neither transition was given a duration, and one frame is enough to arrive.
  EXPECT_TRUE(a->IsName("Shoot"));
  a->SetBool("Fire", false);
  Frames(1);
  EXPECT_TRUE(a->IsName("Idle"));

  auto bad = std::make_shared<AnimatorController>();
  bad->AddState("Idle");
  // The exit time gives the transition a valid way to start, leaving the unknown state as its
  // fault.
  bad->AddTransition("Idle", "Nowhere").exitTime = 1.0f;
  EXPECT_FALSE(a->SetController(bad));
  EXPECT_TRUE(a->IsName("Idle")) << "a refused controller leaves the old one playing";
}

// One faulty controller: `what` becomes the test's name, `text` is the file's content, and
// `expected` must appear in the reported line.
struct BadController {
  const char* what;
  const char* text;      // null: no file at all
  const char* expected;  // fragment of the log line
};

class BadControllerTest : public AnimWorld, public ::testing::WithParamInterface<BadController> {};

TEST_P(BadControllerTest, LeavesTheAnimatorInertWithAClearLogLine) {
  const BadController& p = GetParam();
  ServeFiles();
  // The reader looks in `files` when it is called, so adding the text after ServeFiles still
  // works. For a null text the entry stays out and the reader reports that no file exists.
  if (p.text) files["animators/broken.json"] = p.text;
  GameObject& go = world.CreateObject("Door");
  Animator* a = go.AddComponent<Animator>();
  a->controller = "broken";
  // Set before any frame, on a controller that will fail to load. The call must be harmless, and
  // the parameter must still read false afterwards.
  a->SetTrigger("Open");
  // More than one frame, so that a load retried and reported every frame would show up as extra
  // lines.
  Frames(3);
  EXPECT_EQ(a->GetCurrentStateName(), "");
  EXPECT_FALSE(a->GetBool("Open"));
  // One line names the object, the file and the fault, and it is written once, not every frame.
  const std::string prefix = "Animator on 'Door': controller \"broken\" couldn't be loaded: animators/broken.json: ";
  int lines = 0;
  for (const auto& l : world.log().Lines())
    if (l.text.starts_with(prefix)) {
      ++lines;
      // Checked on each matching line, with the line itself printed on failure to show what was
      // reported instead.
      EXPECT_NE(l.text.find(p.expected), std::string::npos) << l.text;
    }
  EXPECT_EQ(lines, 1) << "reported once, not every frame";
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadControllerTest,
    ::testing::Values(
        BadController{"missing", nullptr, "no such controller file"},
        BadController{"not json", "{\"states\": [", "not valid JSON"}, BadController{"no states", "{}", "\"states\" is missing"},
        BadController{"unknown target",
                      R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
                      "transition \"A\" -> \"B\": unknown state \"B\""},
        BadController{"unknown source",
                      R"({"states": [{"name": "A"}], "transitions": [{"from": "Z", "to": "A", "exitTime": 1}]})",
                      "unknown state \"Z\""},
        BadController{"if on a float",
                      R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "A"}],
                          "transitions": [{"from": "Any", "to": "A", "conditions": [{"parameter": "f", "mode": "If"}]}]})",
                      "condition If cannot test the float parameter \"f\""},
        BadController{
            "unknown parameter",
            R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "x", "mode": "If"}]}]})",
            "unknown parameter \"x\""},
        BadController{"wrong default type",
                      R"({"parameters": [{"name": "n", "type": "int", "default": 1.5}], "states": [{"name": "A"}]})",
                      "parameters[0]: \"default\" of an int parameter must be a 32-bit integer"},
        BadController{"typo in a key", R"({"states": [{"name": "A", "lenght": 2}]})", "unknown key \"lenght\""},
        BadController{"zero length", R"({"states": [{"name": "A", "length": 0}]})", "state \"A\": length must be a positive"},
        BadController{"never-ending transition",
                      R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
                      "has neither conditions nor an exit time"},
        BadController{"event out of range", R"({"states": [{"name": "A", "events": [{"time": 1.5, "function": "F"}]}]})",
                      "outside 0..1"}),
    [](const auto& info) {
      // Test names can't hold spaces or punctuation, so those turn into underscores: "not json"
      // becomes "not_json". The results must stay unique within the list, or the suite can't
      // register them. The cast is needed because isalnum is undefined for negative char values.
      std::string n = info.param.what;
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST_F(AnimatorTest, UnsafeControllerNameIsRefused) {
  GameObject& go = world.CreateObject("Door");
  Animator* a = go.AddComponent<Animator>();
  // The field takes a bare asset name, not a path, so one with directory parts is refused and
  // logged.
  a->controller = "../../etc/passwd";
  Frames(1);
  EXPECT_TRUE(world.log().ContainsFragment("is not a plain asset name"));
}

// The weapon's cycle with the shipped rifle controller: a shot reaches OnAction once, and a
// reload that asks for another step (the clip is still not full) plays the reload again.
struct Rifle : Component {
  int shots = 0, reloads = 0, wanted = 2;
  void OnAction() { ++shots; }
  void ReloadComplete() {
    // With `wanted` at 2, the first completion gives 1 < 2 and sets the trigger again; the second
    // gives 2 < 2, which is false, so the cycle ends. The trigger is set from inside an animation
    // event, while the animator is still being advanced.
    if (++reloads < wanted) gameObject().GetComponent<Animator>()->SetTrigger("reloading");
  }
};

TEST_F(AnimatorTest, ShippedRifleControllerShootsAndRepeatsItsReload) {
  TypeRegistry::Global()
      .Register<Rifle>("TestRifle")
      .Method<&Rifle::OnAction>("OnAction")
      .Method<&Rifle::ReloadComplete>("ReloadComplete");
  GameObject& go = world.CreateObject("Rifle");
  auto* rifle = go.AddComponent<Rifle>();
  auto* a = go.AddComponent<Animator>();
  // ServeFiles is not called in this test, so the name is resolved by the world's own reader and
  // not by the in-memory map.
  a->controller = "fps_rifle";
  Frames(1);
  a->SetTrigger("shoot");
  world.Advance(0.5f);
  EXPECT_EQ(rifle->shots, 1);
  EXPECT_TRUE(a->IsName("Idle"));
  a->SetTrigger("reloading");
  // Has to cover both passes of the reload and the return to Idle. A shorter wait could end inside
  // the second pass.
  world.Advance(4.0f);
  EXPECT_EQ(rifle->reloads, 2);
  EXPECT_TRUE(a->IsName("Idle"));
}

// Every controller shipped in content/animators must load.
TEST(AnimatorContent, ShippedControllersLoad) {
  namespace fs = std::filesystem;
  const fs::path dir = ContentLibrary::DefaultRoot() / "animators";
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  // Counts the controllers checked, so the last line can reject an empty folder, where the loop
  // would pass without testing anything.
  int n = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream s;
    s << in.rdbuf();
    std::string error;
    // The false turns exceptions off: bad JSON comes back as a discarded value, which the next
    // line tests so that the failure names the file.
    auto j = nlohmann::json::parse(s.str(), nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << entry.path();
    // An expectation rather than an assertion, so one refused controller doesn't hide faults in
    // the remaining files.
    EXPECT_TRUE(AnimatorController::FromJson(j, entry.path().filename().string(), error)) << error;
    ++n;
  }
  EXPECT_GT(n, 0);
}

}  // namespace
