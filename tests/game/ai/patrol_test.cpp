// Nodes, waypoints and their routers.
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/ai/node_ConditionalWayPointHandler.h"
#include "game/ai/node_MoveWayPoint.h"
#include "game/ai/node_NodeManager.h"
#include "game/ai/node_WayPointConditional.h"
#include "tests/game/ai/AiWorld.h"

namespace gorrim::test {
namespace {

// Follows agents along nodes and waypoints and checks who picks the next goal: the sequence, a
// pressed key or a mouse click. The walking tests read the agent's speed, where zero means it
// stands at a stop and a later non-zero value means it has left for its next goal. For keys, the
// conditional waypoint turns input into a chosen waypoint, and the handler on the agent makes that
// choice its target. For clicks, the waypoint object itself is moved while the agent keeps it as
// target.
class Patrol : public AiWorld {};

TEST_F(Patrol, InOrderNodeWanderVisitsTheFirstNodeTwice) {
  Floor();
  BuildMesh();
  GameObject& gc = world().CreateObject("Registry");
  gc.tag = "GameController";
  auto* reg = gc.AddComponent<node_NodeManager>();
  const char* names[] = {"A", "B", "C"};
  Vec3 spots[] = {{0, 0, 4}, {4, 0, 4}, {4, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    GameObject& n = world().CreateObject(names[i]);
    n.transform().SetPosition(spots[i]);
    reg->nodes.emplace_back(&n);
  }
  auto& a = Agent("Gorrim", {0, 0, 0}, AIType::nodeWander);
  a.nodeWanderSettings.followSequence = true;
  // Equal low and high limits turn the random pause into a fixed 0.2 s.
  a.nodeWanderSettings.nodeWanderPauseTimeLow = a.nodeWanderSettings.nodeWanderPauseTimeHigh = 0.2f;
  a.speedSettings.walkSpeed = 3;
  Go(a);
  Step();
  std::vector<std::string> goals{a.goalNode->name};
  bool paused = false;
  for (int i = 0; i < 60 * 30 && goals.size() < 5; ++i) {
    Step();
    // A goal is noted on the first moving frame after a pause, not when its name changes. Watching
    // the name would miss the second visit to A.
    if (a.agent->speed == 0) paused = true;
    else if (paused) {
      paused = false;
      goals.push_back(a.goalNode->name);
    }
  }
  // The start picks A without advancing the sequence, so the first pause hands out A again, then B
  // and C, and after C the list wraps round to A.
  EXPECT_EQ(goals, (std::vector<std::string>{"A", "A", "B", "C", "A"}));
}

TEST_F(Patrol, CustomStopTimeBelongsToTheWaypointJustReached) {
  Floor();
  BuildMesh();
  auto& a = Agent("Gorrim", {0, 0, 0}, AIType::wayPoints);
  for (int i = 0; i < 2; ++i) {
    GameObject& wp = world().CreateObject("WP" + std::to_string(i));
    wp.transform().SetPosition({0, 0, 3.0f + 3.0f * static_cast<float>(i)});
    a.wayPointSettings.wayPoints.emplace_back(&wp);
  }
  a.wayPointSettings.useCustomWPTime = true;
  a.wayPointSettings.wayPointStopTime = {3, 5};
  a.speedSettings.walkSpeed = 3;
  Go(a);
  Step();
  std::vector<float> stops;
  // A value of -1 means the agent is not at a stop; otherwise it holds the time of the first frame
  // at zero speed.
  float stoppedAt = -1;
  for (int i = 0; i < 60 * 20 && stops.size() < 2; ++i) {
    Step();
    if (a.agent->speed == 0 && stoppedAt < 0) stoppedAt = world().time();
    if (a.agent->speed != 0 && stoppedAt >= 0) {
      stops.push_back(world().time() - stoppedAt);
      stoppedAt = -1;
    }
  }
  ASSERT_EQ(stops.size(), 2u);
  // The first stop is at WP0 and must last 3 s. Had the index moved on to WP1 before the time was
  // looked up, it would last 5 s.
  EXPECT_NEAR(stops[0], 3, 0.05f);
  EXPECT_NEAR(stops[1], 5, 0.05f);
}

// Keys are pressed in the order listed, and agentThere tells whether an agent stands at the
// station.
struct KeyCase {
  std::vector<KeyCode> keys;
  bool agentThere;
  std::string chosen;  // empty: nothing chosen
};
class ColourChoice : public Patrol, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ColourChoice, LastMatchingWaypointWins) {
  auto make = [&](const std::string& name, const std::string& word) -> GameObject& {
    GameObject& go = world().CreateObject(name);
    go.AddComponent<node_WayPointConditional>()->wayPointName = word;
    return go;
  };
  GameObject& here = make("Here", "red");
  auto* station = here.GetComponent<node_WayPointConditional>();
  station->conditionalWayPoint = true;
  // The station lists itself and carries the word red too, so key 1 matches Red1, Here and Red2 in
  // turn. Each match replaces the one before it, which leaves Red2.
  station->thingsWayPoints = {&make("Red1", "red"), &here, &make("Red2", "red"), &make("Blue", "blue"), &make("Lower", "Green")};
  station->atThisWayPoint = GetParam().agentThere;
  for (KeyCode k : GetParam().keys) world().system<Input>().PressKey(k);
  Step();
  if (GetParam().chosen.empty()) {
    // Without a match both the flag and the chosen waypoint stay unset, so a handler has nothing
    // to follow.
    EXPECT_FALSE(station->moveToNextWayPoint);
    EXPECT_FALSE(station->nextWayPointConditional);
  } else {
    EXPECT_TRUE(station->moveToNextWayPoint);
    ASSERT_TRUE(station->nextWayPointConditional);
    EXPECT_EQ(station->nextWayPointConditional->name, GetParam().chosen);
  }
}
INSTANTIATE_TEST_SUITE_P(
    Keys, ColourChoice,
    ::testing::Values(KeyCase{{KeyCode::Alpha1}, true, "Red2"},                   // two reds: the later one
                      KeyCase{{KeyCode::Alpha2, KeyCode::Alpha1}, true, "Blue"},  // keys tested 1 to 4, not in press order
                      KeyCase{{KeyCode::Alpha1, KeyCode::Alpha2}, true, "Blue"},
                      KeyCase{{KeyCode::Alpha4}, true, ""},                                           // "Green" is not "green"
                      KeyCase{{KeyCode::Alpha3}, true, ""}, KeyCase{{KeyCode::Alpha2}, false, ""}));  // nobody standing there

TEST_F(Patrol, HandlerWaitsAtAConditionalWaypointUntilAKeyChooses) {
  Floor();
  BuildMesh();
  auto& a = Agent("Gorrim", {0, 0, 0}, AIType::wayPoints);
  auto wp = [&](const char* name, Vec3 at, const char* word, bool conditional) -> GameObject& {
    GameObject& go = world().CreateObject(name);
    go.transform().SetPosition(at);
    auto* c = go.AddComponent<node_WayPointConditional>();
    c->wayPointName = word;
    // Only the hub is conditional; the two rooms are plain destinations found by their word.
    c->conditionalWayPoint = conditional;
    return go;
  };
  a.wayPointSettings.useWayPointScript = true;
  a.wayPointSettings.wayPoints = {&wp("Hub", {0, 0, 3}, "", true), &wp("RedRoom", {3, 0, 3}, "red", false),
                                  &wp("BlueRoom", {-3, 0, 3}, "blue", false)};
  a.speedSettings.walkSpeed = 3;
  auto* handler = a.gameObject().AddComponent<node_ConditionalWayPointHandler>();
  Go(a);
  Step();
  EXPECT_EQ(a.targetWayPoint->name, "Hub");
  ASSERT_GE(StepUntil([&] { return handler->atConditionalWayPoint; }, 5), 0);
  // A second without a key shows that the agent does not leave the hub on a timer.
  Advance(1);
  EXPECT_EQ(a.agent->speed, 0);
  world().system<Input>().TapKey(KeyCode::Alpha2);
  // Two steps leave time for the waypoint to take the key and for the handler to pass the choice
  // on, whichever of them updates first.
  Step(2);
  EXPECT_EQ(a.targetWayPoint->name, "BlueRoom");
  EXPECT_EQ(a.agent->speed, 3);
  ASSERT_GE(StepUntil([&] { return a.agent->speed == 0; }, 5), 0);
  EXPECT_LT(math::Distance(a.transform().position(), Find("BlueRoom")->transform().position()), 1.0f);
}

TEST_F(Patrol, ClickMovesTheWaypointOnlyOntoTheFloor) {
  GameObject& floor = Floor();
  // The tag sets the floor apart from the crate, which carries none and must refuse the click.
  floor.tag = "floor";
  Box("Crate", {5, 0.5f, 0}, {2, 1, 2});
  BuildMesh();
  GameObject& cam = world().CreateObject("Camera");
  cam.tag = "MainCamera";
  cam.AddComponent<Camera>();
  auto& a = Agent("Gorrim", {0, 0, -10}, AIType::wayPoints);
  GameObject& wp = world().CreateObject("Movable");
  wp.transform().SetPosition({0, 0, -5});
  a.wayPointSettings.wayPoints = {&wp};
  auto* mover = wp.AddComponent<node_MoveWayPoint>();
  mover->myAI = &a.gameObject();
  Go(a);
  Step();
  // The camera hangs 10 m above the point and looks straight down, so a click at the centre of the
  // picture hits whatever lies on top there.
  auto clickAt = [&](Vec3 over) {
    cam.transform().SetPosition(over + Vec3(0, 10, 0));
    cam.transform().SetEulerAngles({90, 0, 0});  // straight down
    Camera* c = cam.GetComponent<Camera>();
    world().system<Input>().Click({c->pixelWidth() * 0.5f, c->pixelHeight() * 0.5f});
    Step(2);
  };
  clickAt({5, 0, 0});  // on the crate
  EXPECT_TRUE(math::NearlyEqual(wp.transform().position(), Vec3(0, 0, -5)));
  clickAt({-6, 0, 2});  // on the floor
  // The floor's surface is at height 0 and the waypoint ends up at 1, so it is placed one metre
  // above the clicked point.
  EXPECT_NEAR(math::Distance(wp.transform().position(), Vec3(-6, 1, 2)), 0, 0.01f);
  // Moving the waypoint changes its position only; the agent's target is still the same object.
  EXPECT_EQ(a.targetWayPoint.get(), &wp);
}

}  // namespace
}  // namespace gorrim::test
