/*
 * Plays timed input scripts into a World's Input system and checks the frame in which each event
 * shows. A script comes from JSON text, from builder calls or from a recording; Play then checks
 * it against the controls that world has and, if it is accepted, feeds it in as the world steps.
 * Malformed text already fails in FromText, while a name the world does not define fails only in
 * Play. The last test closes the circle by recording a run, passing it through text and replaying
 * it in a fresh world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace gorrim {
namespace {

// What one frame of input looked like, to compare two runs.
std::string Snapshot(Input& in) {
  // The run is compared as text, so differences smaller than the printed decimals do not count. A
  // new field must still fit the buffer, since snprintf cuts off what is too long.
  char buf[256];
  std::snprintf(buf, sizeof buf, "W%d%d%d J%d%d T%d%d h%.4f tv%.3f p%.1f,%.1f mx%.3f f%d", in.GetKey(KeyCode::W),
                in.GetKeyDown(KeyCode::W), in.GetKeyUp(KeyCode::W), in.GetButton("Jump"), in.GetButtonDown("Jump"),
                in.touch().GetButton("Shoot"), in.touch().GetButtonDown("Shoot"), in.GetAxis("Vertical"),
                in.touch().GetAxis("Horizontal"), in.mousePosition().x, in.mousePosition().y, in.GetAxis("Mouse X"),
                in.touchCount());
  return buf;
}

// The frame numbers at which `pred` held during `frames` frames.
template <class P>
std::vector<uint64_t> FramesWhere(World& w, int frames, P pred) {
  std::vector<uint64_t> out;
  for (int i = 0; i < frames; ++i) {
    // Steps the world itself, so the predicate sees the state after each frame, and the count read
    // next is the number of the frame just run.
    w.Step();
    if (pred(w.system<Input>())) out.push_back(w.clock().frameCount);
  }
  return out;
}

TEST(ScriptedInputTest, TimelineEventsLandInTheFirstFrameAtOrAfterTheirTime) {
  std::string error;
  auto script = ScriptedInput::FromText(R"({"version": 1, "events": [
      {"time": 0.1, "key": "W", "action": "down"},
      {"time": 0.25, "key": "W", "action": "up"},
      {"time": 0.0, "touchButton": "Shoot", "action": "tap"},
      {"time": 0.05, "touchAxis": "Horizontal", "value": -0.75},
      {"time": 0.3, "mouseButton": 0, "action": "tap"}
    ]})",
                                        error);
  ASSERT_TRUE(script) << error;
  World w;
  Input& in = w.system<Input>();
  ASSERT_TRUE(in.Play(*script, error)) << error;
  // Frames are 1/60 s: frame n has game time n/60.
  std::vector<uint64_t> wDown, wUp, shootDown, shootUp, fire, stick;
  // Thirty frames are half a second, enough to pass the last event at 0.3 s and the release that
  // ends its tap.
  for (int i = 0; i < 30; ++i) {
    w.Step();
    uint64_t f = w.clock().frameCount;
    if (in.GetKeyDown(KeyCode::W)) wDown.push_back(f);
    if (in.GetKeyUp(KeyCode::W)) wUp.push_back(f);
    if (in.touch().GetButtonDown("Shoot")) shootDown.push_back(f);
    if (in.touch().GetButtonUp("Shoot")) shootUp.push_back(f);
    if (in.GetButtonDown("Fire1")) fire.push_back(f);
    // An axis keeps its value, unlike an edge, so only the first matching frame is stored. -0.75
    // has an exact float form, which makes the == comparison sound.
    if (in.touch().GetAxis("Horizontal") == -0.75f && stick.empty()) stick.push_back(f);
  }
  // An event at time t lands in frame t * 60: 0.1 gives 6, 0.25 gives 15, 0.05 gives 3 and 0.3
  // gives 18. Time 0 lands in frame 1, the first to run, and a tap's release follows one frame
  // after its press.
  EXPECT_EQ(wDown, std::vector<uint64_t>{6});
  EXPECT_EQ(wUp, std::vector<uint64_t>{15});
  EXPECT_EQ(shootDown, std::vector<uint64_t>{1});
  EXPECT_EQ(shootUp, std::vector<uint64_t>{2});
  EXPECT_EQ(stick, std::vector<uint64_t>{3});
  EXPECT_EQ(fire, std::vector<uint64_t>{18});
  EXPECT_FALSE(in.scriptRunning());
}

TEST(ScriptedInputTest, TimesCountFromWhenTheTimelineStarts) {
  World w;
  w.StepFrames(10);
  std::string error;
  ASSERT_TRUE(w.system<Input>().Play(ScriptedInput().TapKey(0.05, KeyCode::E), error)) << error;
  auto frames = FramesWhere(w, 10, [](Input& in) { return in.GetKeyDown(KeyCode::E); });
  // The timeline starts after frame 10, and 0.05 s is three frames, hence 13. Counted from the
  // start of the world, the event would already be overdue and land in frame 11.
  EXPECT_EQ(frames, std::vector<uint64_t>{13});
}

TEST(ScriptedInputTest, BadTimelinesAreRefusedWholeWithTheReason) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Event indexes in the messages count from 0. The "finite number" message also covers values
  // that are finite but out of range, such as -1 or 1e300.
  const Case cases[] = {
      {R"({"events": [{"time": 0, "key": "W", "action": "down"}, {"time": 1, "key": "Shift", "action": "down"}]})",
       "events[1]: key: unknown key \"Shift\""},
      {R"({"events": [{"time": -1, "key": "W", "action": "down"}]})", "events[0]: time: expected a finite number"},
      {R"({"events": [{"time": "soon", "key": "W", "action": "down"}]})", "events[0]: time: expected a number"},
      {R"({"events": [{"time": 1e300, "key": "W", "action": "down"}]})", "events[0]: time: expected a finite number"},
      {R"({"events": [{"time": 1, "touchAxis": "Vertical", "value": 1e300}]})", "events[0]: value: expected a finite number"},
      {R"({"events": [{"time": 1, "touchAxis": "Vertical", "value": NaN}]})", "not valid JSON"},
      {R"({"events": [{"time": 1, "key": "W", "action": "press"}]})", "events[0]: action: expected"},
      {R"({"events": [{"time": 1, "key": "W", "axis": "Vertical", "action": "down"}]})", "has both"},
      {R"({"events": [{"time": 1, "key": "W", "action": "down", "repeat": 2}]})", "unknown field \"repeat\""},
      {R"({"events": [{"time": 1, "touch": 0, "phase": "began"}]})", "needs \"position\""},
      {R"({"events": [{"time": 1}]})", "names no input"},
      {R"({"events": {}})", "needs \"events\""},
      {R"({"version": 2, "events": []})", "version"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by an earlier one cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(ScriptedInput::FromText(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(ScriptedInputTest, TimelineNamingControlsTheWorldLacksIsRefusedAndNothingPlays) {
  std::string error;
  auto script = ScriptedInput::FromText(R"({"events": [
      {"time": 0, "key": "E", "action": "down"},
      {"time": 0.5, "touchButton": "Crouch", "action": "down"}]})",
                                        error);
  // Parsing succeeds because the text is well formed; whether Crouch exists can only be told once
  // there is a world to ask.
  ASSERT_TRUE(script) << error;
  World w;
  EXPECT_FALSE(w.system<Input>().Play(*script, error));
  EXPECT_EQ(error, "input timeline refused: event 1: the touch button \"Crouch\" is not defined");
  // Event 0 is valid and due at once, so these frames would show E held if Play had queued the
  // events ahead of the bad one.
  w.StepFrames(3);
  EXPECT_FALSE(w.system<Input>().GetKey(KeyCode::E));

  ScriptedInput built;
  // Builder calls do not go through the checks in FromText, so Play has to test the times itself.
  built.Key(std::nan(""), KeyCode::E, true);
  EXPECT_FALSE(w.system<Input>().Play(built, error));
  EXPECT_NE(error.find("the time is not a finite number"), std::string::npos);
}

TEST(ScriptedInputTest, RecordedRunReplaysIdentically) {
  // A run fed by hand, including a press and release between two frames and a finger.
  World original;
  Input& in = original.system<Input>();
  // Recording starts before the first frame, so the recorded times match a replay that also starts
  // in a new world.
  in.StartRecording();
  std::vector<std::string> trace;
  for (int frame = 0; frame < 40; ++frame) {
    if (frame == 2) in.PressKey(KeyCode::W);
    // Press and release arrive together and are seen in two frames; the replay has to reproduce
    // that split.
    if (frame == 5) in.TapKey(KeyCode::Space);
    // The comma joins both calls into one statement, so both depend on the if.
    if (frame == 7) in.PressTouchButton("Shoot"), in.SetTouchAxis("Horizontal", 0.4f);
    if (frame == 9) in.MovePointer({40, 50});
    // Seven pixels from the position set one frame earlier, which gives the snapshots a nonzero
    // Mouse X to compare.
    if (frame == 10) in.MovePointer({47, 50}), in.BeginTouch(2, {5, 5});
    if (frame == 12) in.ReleaseKey(KeyCode::W), in.ReleaseTouchButton("Shoot"), in.EndTouch(2);
    original.Step();
    trace.push_back(Snapshot(in));
  }
  ScriptedInput recorded = in.StopRecording();
  ASSERT_FALSE(recorded.empty());

  // Through the file format and back.
  std::string error;
  auto reread = ScriptedInput::FromText(recorded.ToText(), error);
  ASSERT_TRUE(reread) << error;
  EXPECT_EQ(*reread, recorded);

  World replay;
  // Plays the reread script, not the recorded one, so anything lost in the text form would also
  // show up in the traces.
  ASSERT_TRUE(replay.system<Input>().Play(*reread, error)) << error;
  std::vector<std::string> replayed;
  for (int frame = 0; frame < 40; ++frame) {
    replay.Step();
    replayed.push_back(Snapshot(replay.system<Input>()));
  }
  EXPECT_EQ(replayed, trace);
}

}  // namespace
}  // namespace gorrim
